-- The identifiers of the entries a run made (madeRows.sql, among those drawn
-- while it ran), as ranges of consecutive PLAN_ID, in order: consecutive
-- identifiers share their value less their rank. Read in the run's own
-- transaction, before its commit.
SELECT MIN(PLAN_ID) AS FIRST_ID, MAX(PLAN_ID) AS LAST_ID
FROM (SELECT PLAN_ID, PLAN_ID - ROW_NUMBER() OVER (ORDER BY PLAN_ID) AS ILOT
      FROM PLANNING
      WHERE PLAN_ID > :avant AND PLAN_ID <= :apres
        AND
/* madeRows.sql */
      )
GROUP BY ILOT
ORDER BY 1
