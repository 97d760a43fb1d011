-- The entries of one range of the identifiers of the run this workstation
-- made without the journal that someone changed since and that are still
-- live, wherever they stand now: its undo keeps them. Without the journal
-- no undo of a later run can have given them back (runRowsChangedCounted.sql).
SELECT COUNT(*) AS CHANGED
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND PLAN_SUPPRIME = 0
  AND RDB$RECORD_VERSION <> :tra
