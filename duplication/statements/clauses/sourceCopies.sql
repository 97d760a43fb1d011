-- Every copy of every source entry, written once: the source entries P
-- (sourceEntries.sql), read once through the start date, met with the days
-- and copies G of copyGrid.sql by a hash on their day within the source
-- weeks. The caller adds what G.FERIE must be.
FROM PLANNING P
JOIN (
/* copyGrid.sql */
) G ON G.D = DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE))
WHERE
/* sourceEntries.sql */
