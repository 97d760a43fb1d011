-- The entries of one range of a run's identifiers whose current version is
-- the given transaction's: what an undo in that transaction marked deleted.
SELECT COUNT(*) AS WRITTEN
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND RDB$RECORD_VERSION = :tra
