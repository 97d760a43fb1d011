-- What one range of a run's identifiers holds now: how many entries, and how
-- many of them carry a version older than the run's transaction (written
-- before the run was: they are not its own, whatever its record says).
SELECT COUNT(*) AS ENTRIES, COUNT(IIF(RDB$RECORD_VERSION < :tra, 1, NULL)) AS OLDER
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
