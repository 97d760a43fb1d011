-- How many of a run's entries still stand as it made them: its identifiers
-- looked up range by range through the primary key, each row's version the
-- run's transaction. Read for one run, when the history shows it.
SELECT COUNT(*) AS STILL
FROM PLG_DUPLICATION_PLAGES R
JOIN PLG_DUPLICATION_JOURNAL J ON J.JRN_ID = R.JRN_ID
JOIN PLANNING P ON P.PLAN_ID BETWEEN R.PLG_PREMIER AND R.PLG_DERNIER
WHERE R.JRN_ID = :numero AND P.RDB$RECORD_VERSION = J.JRN_TRANSACTION
