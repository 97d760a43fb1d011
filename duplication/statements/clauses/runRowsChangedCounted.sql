-- The entries of one range of a run's identifiers that someone changed
-- since the run and that are still live, wherever they stand now (moved out
-- of the span or to another centre included): the undo of a run of the
-- journal keeps them.
SELECT COUNT(*) AS CHANGED
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND PLAN_SUPPRIME = 0
  AND NOT
/* asTheRunMadeIt.sql */
