-- The latest runs of the local centre, newest first (journalColumns.sql):
-- the journal's rows alone, no entry of the planning read for any of them
-- (a run's entries are looked up for the run the history shows,
-- countStillAsMade.sql).
SELECT FIRST (CAST(:limite AS INTEGER))
/* journalColumns.sql */
FROM PLG_DUPLICATION_JOURNAL J
WHERE J.JRN_CENTRE_LOCAL = :local
ORDER BY J.JRN_ID DESC
