-- What a copy meets at the destination, written once: one row per (copy,
-- entry) pair worth a look, with COPIE = PLAN_ID * 10000 + K for copy K of
-- source entry PLAN_ID, and two flags.
--   SAME: the entry is the copy itself, already there: a live entry of the
--   local centre with the same employee, activity and place and the same
--   start and end, NULLs equal. This is the identity of a copy.
--   MEETS: the entry is of the copy's employee (not NULL), at any centre,
--   and their hours overlap: a double booking unless the copy is there.
-- Entries starting from :entreesdepuis to :entreesjusque (the day before the
-- copies' span to the day after it) are read once, through the start date,
-- and met with the source entries by a hash on (employee, day within the
-- period), NULL employees together: an entry R days after the destination
-- start :dstdebut can only meet copy (R - T) / period of a source entry T
-- days into the source weeks, so no copy is made to find it. Each source
-- entry comes three times, T shifted by a day either way, so that night
-- shifts meet the next day's entries and the day before's meet them. Both
-- sides carry their times moved back by their own day (CB, CE for the copy,
-- WB, WE for the entry), so that they compare without the copy being
-- computed for each pair; each side ends in an empty UNION branch, so that
-- the server keeps the values computed for a row instead of computing them
-- again for every pair. Only pairs that start together or overlap come out:
-- the others can be neither. Entries without an employee
-- are read for the local centre only: they can only be copies already
-- there. The copy's and the entry's hours come as they are compared: the
-- copy's start is CB + R days; the entry's centre comes with them.
SELECT S.PLAN_ID * 10000 + (W.R - S.T) / CAST(:periode AS INTEGER) AS COPIE,
       (W.R - S.T) / CAST(:periode AS INTEGER) AS K,
       IIF(W.WB = S.CB AND W.CTR = CAST(:local AS INTEGER) AND W.WE IS NOT DISTINCT FROM S.CE
           AND W.PLAN_IDEMP IS NOT DISTINCT FROM S.PLAN_IDEMP AND W.PLAN_IDPTAC IS NOT DISTINCT FROM S.PLAN_IDPTAC
           AND W.PLAN_IDPLIE IS NOT DISTINCT FROM S.PLAN_IDPLIE, 1, 0) AS SAME,
       IIF(S.CB < W.WE AND W.WB < S.CE AND W.PLAN_IDEMP = S.PLAN_IDEMP, 1, 0) AS MEETS,
       S.PLAN_IDEMP AS EMP, S.CB, S.CE, W.R, W.PLAN_DEBUT AS EDEBUT, W.PLAN_FIN AS EFIN, W.CTR AS ECENTRE
FROM (SELECT PLAN_ID, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, EMPK, D + DECALE AS T,
             MOD(D + DECALE + CAST(:periode AS INTEGER), CAST(:periode AS INTEGER)) AS J,
             DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_DEBUT) AS CB,
             DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_FIN) AS CE
      FROM (
/* sourceEntriesByDay.sql */
      ) P
      JOIN (SELECT -1 AS DECALE, 0 AS ZERO FROM RDB$DATABASE UNION ALL SELECT 0, 0 FROM RDB$DATABASE
            UNION ALL SELECT 1, 0 FROM RDB$DATABASE) O ON O.ZERO = P.D * 0
      UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0) S
JOIN (SELECT E.PLAN_IDEMP, E.PLAN_IDPTAC, E.PLAN_IDPLIE, E.PLAN_DEBUT, E.PLAN_FIN,
             E.PLAN_CREATION_IDCTR AS CTR, COALESCE(E.PLAN_IDEMP, 0) + 0 AS EMPK,
/* entryDayAndTimes.sql */
      FROM PLANNING E
      WHERE E.PLAN_SUPPRIME = 0 AND E.PLAN_DEBUT >= :entreesdepuis AND E.PLAN_DEBUT < :entreesjusque
        AND (E.PLAN_IDEMP IS NOT NULL OR E.PLAN_CREATION_IDCTR = CAST(:local AS INTEGER))
      UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      FROM RDB$DATABASE WHERE 1 = 0) W
  ON W.EMPK = S.EMPK AND W.J = S.J
WHERE W.R >= S.T AND W.R - S.T < CAST(:periode AS INTEGER) * CAST(:nbcop AS INTEGER)
  AND (W.WB = S.CB OR (S.CB < W.WE AND W.WB < S.CE))
