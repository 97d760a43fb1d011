-- The destination side of the question's join, the live entries from the day
-- before the copies' span to the day after it read once (WB, WE their times
-- moved back by their day R), each twice: once as role 0 (R0: 9 for an
-- entry without an employee of another centre) and once as role 2 (R2: 9
-- outside the span); and the one row of role 1 of each source day D (J2),
-- carrying FERIES, how many of that day's copies fall on a holiday
-- (copyGrid.sql). What each row is is worked out once, in E, whose values
-- the server keeps; W only picks among them.
SELECT PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, CTR, R, WB, WE, FERIES,
             IIF(X.ROLE = 0, NULL, LS) AS LS, IIF(X.ROLE = 0, NULL, OS) AS OS,
             IIF(X.ROLE = 0, R0, R2) AS ROLE, IIF(X.ROLE = 0, EMPK, 0) AS EMPK, IIF(X.ROLE = 0, J, J2) AS J
      FROM (SELECT 0 AS ROLE, 0 AS ZERO FROM RDB$DATABASE UNION ALL SELECT 2, 0 FROM RDB$DATABASE) X
      JOIN (SELECT E.PLAN_IDEMP, E.PLAN_IDPTAC, E.PLAN_IDPLIE, E.PLAN_CREATION_IDCTR AS CTR,
                   COALESCE(E.PLAN_IDEMP, 0) + 0 AS EMPK,
                   IIF(E.PLAN_IDEMP IS NOT NULL OR E.PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), 0, 9) AS R0,
                   IIF(E.PLAN_DEBUT >= :depuis AND E.PLAN_DEBUT < :jusque, 2, 9) AS R2,
                   IIF(E.PLAN_DEBUT >= :depuis AND E.PLAN_DEBUT < :jusque
                       AND E.PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), E.PLAN_DEBUT, NULL) AS LS,
                   IIF(E.PLAN_DEBUT >= :depuis AND E.PLAN_DEBUT < :jusque
                       AND E.PLAN_CREATION_IDCTR IS DISTINCT FROM CAST(:local AS INTEGER), 1, NULL) AS OS,
                   0 AS J2, CAST(NULL AS BIGINT) AS FERIES, 0 AS ZERO,
/* entryDayAndTimes.sql */
            FROM PLANNING E
            WHERE E.PLAN_SUPPRIME = 0 AND E.PLAN_DEBUT >= :entreesdepuis AND E.PLAN_DEBUT < :entreesjusque
            UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, 9, 1, NULL, NULL, D, N, 0, NULL, NULL, NULL, NULL
            FROM (SELECT G.D, COUNT(IIF(G.FERIE = 1, 1, NULL)) AS N
                  FROM (
/* copyGrid.sql */
                  ) G
                  GROUP BY G.D) F) E
        ON X.ZERO = E.ZERO
