-- The entries a run made (madeRows.sql) among the identifiers drawn while it
-- ran (after :avant, up to :apres), and the lowest and highest of them.
SELECT COUNT(*) AS MADE, MIN(PLAN_ID) AS LOWEST, MAX(PLAN_ID) AS HIGHEST
FROM PLANNING
WHERE PLAN_ID > :avant AND PLAN_ID <= :apres
  AND
/* madeRows.sql */
