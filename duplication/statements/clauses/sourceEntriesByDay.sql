-- The source entries (sourceEntries.sql) read once through the start date,
-- each with its day D within the source weeks; the empty branch keeps the
-- values computed for a row rather than computing them again for every row
-- it is met with.
SELECT P.PLAN_ID, P.PLAN_IDEMP, P.PLAN_IDPTAC, P.PLAN_IDPLIE, P.PLAN_DEBUT, P.PLAN_FIN,
       COALESCE(P.PLAN_IDEMP, 0) AS EMPK,
       DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE)) AS D
FROM PLANNING P
WHERE
/* sourceEntries.sql */
UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0
