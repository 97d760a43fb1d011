-- An undo: the entries a run made that still stand as it made them are
-- marked deleted the way the database marks deletions. Entries changed
-- since carry a later version and are left alone.
UPDATE PLANNING SET PLAN_SUPPRIME = 1
WHERE PLAN_CREATION_IDCTR + 0 = :local
  AND PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin
  AND RDB$RECORD_VERSION = :tra
