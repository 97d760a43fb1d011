-- The entries a run copies, written once (the procedure keeps its own copy):
-- source entry P is live, of the source centre, and starts within the source
-- weeks. The centre test stays off the centre's index, which matches a large
-- part of the table.
P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin
  AND P.PLAN_CREATION_IDCTR + 0 = :centre
