-- An undo of a replacing run, fenced to one range of the entries it marked
-- deleted and to its transaction, both: those still as it left them are
-- live again. Entries changed since carry a later version and are left
-- alone.
UPDATE PLANNING SET PLAN_SUPPRIME = 0
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND PLAN_SUPPRIME = 1 AND RDB$RECORD_VERSION = :tra
