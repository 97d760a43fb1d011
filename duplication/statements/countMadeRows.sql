-- The entries a run made that still stand as it made them (madeRows.sql),
-- and the lowest and highest of their identifiers.
SELECT COUNT(*) AS MADE, MIN(PLAN_ID) AS LOWEST, MAX(PLAN_ID) AS HIGHEST
FROM PLANNING
WHERE
/* madeRows.sql */
