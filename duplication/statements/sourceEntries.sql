-- The entries a run copies: live, of the source centre, starting within the
-- source weeks; the same conditions as the procedure's, the centre test off the
-- centre's index, which matches a large part of the table.
SELECT COUNT(*)
FROM PLANNING
WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= :srcdebut AND PLAN_DEBUT < :srcfin
  AND PLAN_CREATION_IDCTR + 0 = :centre
