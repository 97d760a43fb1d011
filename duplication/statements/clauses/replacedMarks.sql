-- A replacing run, in its own transaction: the entries it replaces
-- (replacedEntries.sql) are marked deleted the way the planning marks
-- deletions, so that they carry the run's transaction and its undo can bring
-- exactly them back. Marked before the copies are made, or after them when
-- the source weeks lie in the span, so that they are copied as they stood.
UPDATE PLANNING SET PLAN_SUPPRIME = 1
WHERE
/* replacedEntries.sql */
