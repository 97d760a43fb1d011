-- The entries of one range of a run's identifiers that still stand as it
-- made them (madeRows.sql).
SELECT COUNT(*) AS MADE
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND
/* madeRows.sql */
