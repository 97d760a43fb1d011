-- The tool's own copy when none of the copies stands there already: every
-- copy of copyGrid.sql but those on a holiday left out (none when :feries is
-- empty), the source rows read once through the start date and met with the
-- grid by a hash on their day within the source weeks. One statement: it
-- reads the source rows as they stood before it began, so a copy is never
-- copied again.
/* copyColumns.sql */
FROM PLANNING P
JOIN (
/* copyGrid.sql */
) G ON G.D = DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE))
WHERE P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin
  AND P.PLAN_CREATION_IDCTR + 0 = :centre AND G.FERIE = 0
