-- The identifiers of the entries a run made, as ranges of consecutive
-- PLAN_ID, in order: consecutive identifiers share their value less their
-- rank. Read in the run's own transaction, before its commit.
SELECT MIN(PLAN_ID), MAX(PLAN_ID)
FROM (SELECT PLAN_ID, PLAN_ID - ROW_NUMBER() OVER (ORDER BY PLAN_ID) AS ILOT
      FROM PLANNING
      WHERE PLAN_CREATION_IDCTR + 0 = :local
        AND PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin
        AND RDB$RECORD_VERSION = :tra)
GROUP BY ILOT
ORDER BY 1
