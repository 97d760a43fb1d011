-- What stands in the copies' span before a run: the live entries of the
-- local centre (a replacing run marks them deleted) and those of other
-- centres (never touched), in one reading of the span; and the first and
-- last start of the local centre's, which the replace question names.
SELECT COUNT(IIF(PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), 1, NULL)) AS LOCAL_ENTRIES,
       COUNT(IIF(PLAN_CREATION_IDCTR IS DISTINCT FROM CAST(:local AS INTEGER), 1, NULL)) AS OTHER_ENTRIES,
       MIN(IIF(PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), PLAN_DEBUT, NULL)) AS FIRST_LOCAL,
       MAX(IIF(PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), PLAN_DEBUT, NULL)) AS LAST_LOCAL
FROM PLANNING
WHERE
/* destinationEntries.sql */
