-- An entry of PLANNING (named so, not aliased) stands as the run of
-- transaction :tra made it: that transaction wrote its current version, or
-- the undo of a later run that had replaced it gave it back live as that
-- run found it, written by :tra (PLG_DUPLICATION_ANNULATIONS,
-- PLG_DUPLICATION_ORIGINES). Only what a person or another program wrote
-- since makes it changed.
(PLANNING.RDB$RECORD_VERSION = :tra
   OR (PLANNING.PLAN_SUPPRIME = 0
       AND EXISTS (SELECT 1 FROM PLG_DUPLICATION_ANNULATIONS A
                   JOIN PLG_DUPLICATION_ORIGINES O ON O.JRN_ID = A.JRN_ID
                   WHERE A.ANN_TRANSACTION = PLANNING.RDB$RECORD_VERSION
                     AND O.PLG_ORIGINE = :tra
                     AND O.PLG_PREMIER <= PLANNING.PLAN_ID AND O.PLG_DERNIER >= PLANNING.PLAN_ID)))
