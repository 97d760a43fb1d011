-- The tool's own copy leaving out the copies already there: every copy to
-- be made (sourceCopies.sql, holidays left out when asked) and every copy
-- already there (copiesAlreadyThere.sql) grouped by key; those found once,
-- as a copy to be made, are made, their source entry found again by its
-- identifier. One sort instead of a look-up per copy.
/* copyColumns.sql */
FROM (SELECT COPIE / 10000 AS SOURCE, MOD(COPIE, 10000) AS K FROM (
        SELECT P.PLAN_ID * 10000 + G.K AS COPIE, 0 AS DEJA
/* sourceCopies.sql */
          AND G.FERIE = 0
        UNION ALL
        SELECT COPIE, 1 FROM (
/* copiesAlreadyThere.sql */
        ) THERE)
      GROUP BY COPIE
      HAVING MAX(DEJA) = 0) G
JOIN PLANNING P ON P.PLAN_ID = G.SOURCE
