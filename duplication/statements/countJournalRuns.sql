-- How many runs the journal holds, all centres together.
SELECT COUNT(*) AS RUNS FROM PLG_DUPLICATION_JOURNAL
