-- How many of a run's entries still stand as it made them
-- (asTheRunMadeIt.sql, :tra its transaction): its identifiers looked up
-- range by range through the primary key. Read for one run, when the
-- history shows it.
SELECT COUNT(*) AS STILL
FROM PLG_DUPLICATION_PLAGES R
JOIN PLANNING ON PLANNING.PLAN_ID BETWEEN R.PLG_PREMIER AND R.PLG_DERNIER
WHERE R.JRN_ID = :numero
  AND
/* asTheRunMadeIt.sql */
