-- The copies whose start falls on one of the holidays given, without making
-- them: the source entries met with the days and copies of copyGrid.sql that
-- fall on one, by a hash on their day within the source weeks.
SELECT COUNT(*)
FROM PLANNING P
JOIN (
/* copyGrid.sql */
) G ON G.D = DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE))
WHERE P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin
  AND P.PLAN_CREATION_IDCTR + 0 = :centre AND G.FERIE = 1
