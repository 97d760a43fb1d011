-- The identifiers of the entries a replacing run marked deleted, as ranges
-- of consecutive PLAN_ID among them, in order: the local centre's entries of
-- the copies' span that this transaction marked deleted. Read in the run's
-- own transaction, before its commit.
SELECT MIN(PLAN_ID) AS FIRST_ID, MAX(PLAN_ID) AS LAST_ID
FROM (SELECT PLAN_ID, PLAN_ID - ROW_NUMBER() OVER (ORDER BY PLAN_ID) AS ILOT
      FROM PLANNING
      WHERE PLAN_DEBUT >= :depuis AND PLAN_DEBUT < :jusque
        AND PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER)
        AND PLAN_SUPPRIME = 1 AND RDB$RECORD_VERSION = CURRENT_TRANSACTION)
GROUP BY ILOT
ORDER BY 1
