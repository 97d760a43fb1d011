-- The undo of the run this workstation made without the journal, fenced to
-- one range of its identifiers and to its transaction, both: the entries it
-- made that still stand as it made them (madeRows.sql) are marked deleted
-- the way the database marks deletions. Entries changed since carry a later
-- version and are left alone.
UPDATE PLANNING SET PLAN_SUPPRIME = 1
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND
/* madeRows.sql */
