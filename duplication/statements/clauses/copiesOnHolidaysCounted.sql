-- The copies whose start falls on one of the holidays given, without making
-- them: those of sourceCopies.sql that fall on one.
SELECT COUNT(*)
/* sourceCopies.sql */
  AND G.FERIE = 1
