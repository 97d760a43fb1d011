-- The source side of the question's join, the source weeks read once: per
-- source entry rows of role 0, its day T shifted by a day before (so that
-- its copies meet the entries of the day before that run into them) and not
-- shifted, and a day after only for an entry that runs past the midnight
-- after its start (only it can meet the next day's entries); the copy's
-- times moved back by T as CB, CE; one row of role 1 (J its day D); and the
-- one row of role 2 that meets every entry of the span.
SELECT PLAN_ID, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, ROLE,
             IIF(ROLE = 0, EMPK, 0) AS EMPK, D + DECALE AS T,
             IIF(ROLE = 0, MOD(D + DECALE + CAST(:periode AS INTEGER), CAST(:periode AS INTEGER)), D) AS J,
             DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_DEBUT) AS CB,
             DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_FIN) AS CE
      FROM (SELECT 0 AS ROLE, -1 AS DECALE, 0 AS ZERO FROM RDB$DATABASE
            UNION ALL SELECT 0, 0, 0 FROM RDB$DATABASE UNION ALL SELECT 0, 1, 0 FROM RDB$DATABASE
            UNION ALL SELECT 1, 0, 0 FROM RDB$DATABASE) O
      JOIN (
/* sourceEntriesByDay.sql */
      ) P
        ON O.ZERO = P.D * 0
       AND (O.DECALE < 1 OR P.PLAN_FIN > DATEADD(1 DAY TO CAST(CAST(P.PLAN_DEBUT AS DATE) AS TIMESTAMP)))
      UNION ALL SELECT NULL, NULL, NULL, NULL, 2, 0, NULL, 0, NULL, NULL FROM RDB$DATABASE
