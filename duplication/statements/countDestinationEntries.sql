-- What stands in the copies' span before a run: the live entries of the
-- local centre (a replacing run marks them deleted) and those of other
-- centres (never touched), in one reading of the span.
SELECT COUNT(IIF(PLAN_CREATION_IDCTR = CAST(:local AS INTEGER), 1, NULL)) AS LOCAL_ENTRIES,
       COUNT(IIF(PLAN_CREATION_IDCTR IS DISTINCT FROM CAST(:local AS INTEGER), 1, NULL)) AS OTHER_ENTRIES
FROM PLANNING
WHERE
/* destinationEntries.sql */
