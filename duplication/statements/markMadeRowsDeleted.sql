-- An undo: the entries a run made that still stand as it made them
-- (madeRows.sql) are marked deleted the way the database marks deletions.
-- Entries changed since carry a later version and are left alone.
UPDATE PLANNING SET PLAN_SUPPRIME = 1
WHERE
/* madeRows.sql */
