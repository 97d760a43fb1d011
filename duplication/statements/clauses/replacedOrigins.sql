-- Before a replacing run marks them (replacedMarks.sql): of the entries it
-- is about to mark, those that stand as an earlier run made them, with that
-- run's transaction, as ranges of consecutive PLAN_ID of one run. An entry
-- an undo gave back stands as the run that made it, found where the undone
-- run recorded it. Once this run is undone in turn, the earlier run knows
-- its entries again (asTheRunMadeIt.sql).
INSERT INTO PLG_DUPLICATION_ORIGINES (JRN_ID, PLG_PREMIER, PLG_DERNIER, PLG_ORIGINE)
SELECT :numero, MIN(E.PLAN_ID), MAX(E.PLAN_ID), E.ORIGINE
FROM (SELECT F.PLAN_ID, F.ORIGINE,
             F.PLAN_ID - ROW_NUMBER() OVER (PARTITION BY F.ORIGINE ORDER BY F.PLAN_ID) AS ILOT
      FROM (SELECT PLAN_ID,
                   COALESCE((SELECT FIRST 1 O.PLG_ORIGINE
                             FROM PLG_DUPLICATION_ANNULATIONS A
                             JOIN PLG_DUPLICATION_ORIGINES O ON O.JRN_ID = A.JRN_ID
                             WHERE A.ANN_TRANSACTION = PLANNING.RDB$RECORD_VERSION
                               AND O.PLG_PREMIER <= PLANNING.PLAN_ID AND O.PLG_DERNIER >= PLANNING.PLAN_ID),
                            PLANNING.RDB$RECORD_VERSION) AS ORIGINE
            FROM PLANNING
            WHERE
/* destinationEntries.sql */
              AND PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER)
              AND RDB$RECORD_VERSION <> CURRENT_TRANSACTION) F
      WHERE EXISTS (SELECT 1 FROM PLG_DUPLICATION_JOURNAL J WHERE J.JRN_TRANSACTION = F.ORIGINE)) E
GROUP BY E.ORIGINE, E.ILOT
