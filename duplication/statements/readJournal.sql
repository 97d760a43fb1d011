-- The latest runs of the local centre, newest first (journalColumns.sql);
-- ENCORE_EN_PLACE tells, for a run neither undone nor made before a
-- restore, how many of its entries still stand as it made them (its
-- identifiers looked up through the primary key).
SELECT FIRST (CAST(:limite AS INTEGER))
/* journalColumns.sql */
    , IIF(J.JRN_ANNULEE_LE IS NULL AND J.JRN_BASE_CREEE_LE = M.MON$CREATION_DATE,
        (SELECT COUNT(*)
         FROM PLG_DUPLICATION_PLAGES R
         JOIN PLANNING P ON P.PLAN_ID BETWEEN R.PLG_PREMIER AND R.PLG_DERNIER
         WHERE R.JRN_ID = J.JRN_ID AND P.RDB$RECORD_VERSION = J.JRN_TRANSACTION),
        NULL) AS ENCORE_EN_PLACE
FROM PLG_DUPLICATION_JOURNAL J CROSS JOIN MON$DATABASE M
WHERE J.JRN_CENTRE_LOCAL = :local
ORDER BY J.JRN_ID DESC
