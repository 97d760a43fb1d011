-- The entries a replacing run marked deleted (the local centre's entries of
-- the copies' span that this transaction marked deleted): how many, and the
-- lowest and highest identifiers among them.
SELECT COUNT(*) AS MARKED, MIN(PLAN_ID) AS LOWEST, MAX(PLAN_ID) AS HIGHEST
FROM PLANNING
WHERE PLAN_DEBUT >= :depuis AND PLAN_DEBUT < :jusque
  AND PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER)
  AND PLAN_SUPPRIME = 1 AND RDB$RECORD_VERSION = CURRENT_TRANSACTION
