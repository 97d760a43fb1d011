-- The tool's own copy leaving out the copies already there: every copy to
-- be made (copyGrid.sql, holidays left out when asked) and every copy already
-- there (copiesAlreadyThere.sql) grouped by key; those found once, as a copy
-- to be made, are made, their source entry found again by its identifier.
-- One sort instead of a look-up per copy.
/* copyColumns.sql */
FROM (SELECT COPIE / 10000 AS SOURCE, MOD(COPIE, 10000) AS K FROM (
        SELECT S.PLAN_ID * 10000 + J.K AS COPIE, 0 AS DEJA
        FROM PLANNING S
        JOIN (
/* copyGrid.sql */
        ) J ON J.D = DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(S.PLAN_DEBUT AS DATE))
        WHERE S.PLAN_SUPPRIME = 0 AND S.PLAN_DEBUT >= :srcdebut AND S.PLAN_DEBUT < :srcfin
          AND S.PLAN_CREATION_IDCTR + 0 = :centre AND J.FERIE = 0
        UNION ALL
        SELECT COPIE, 1 FROM (
/* copiesAlreadyThere.sql */
        ) THERE)
      GROUP BY COPIE
      HAVING MAX(DEJA) = 0) G
JOIN PLANNING P ON P.PLAN_ID = G.SOURCE
