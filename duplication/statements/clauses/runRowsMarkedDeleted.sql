-- The undo of a run of the journal, fenced to one range of the run's
-- identifiers and to what it made, both: its entries that stand as it made
-- them (asTheRunMadeIt.sql), where it made them, are marked deleted the way
-- the database marks deletions. Entries changed since are left alone.
UPDATE PLANNING SET PLAN_SUPPRIME = 1
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND
/* runRowPlace.sql */
  AND
/* asTheRunMadeIt.sql */
