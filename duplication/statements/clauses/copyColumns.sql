-- The columns a copy is written in, and what each gets from source entry P
-- for copy number K: a new identifier, P's values, its start and end moved
-- by copy K's days, and the local centre.
INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES,
                      PLAN_PLACE, PLAN_IDPSER, PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR)
SELECT NEXT VALUE FOR IDGENERIQUE, P.PLAN_IDPTAC, P.PLAN_IDEMP, P.PLAN_IDPLIE,
       DATEADD(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * G.K DAY TO P.PLAN_DEBUT),
       DATEADD(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * G.K DAY TO P.PLAN_FIN),
       P.PLAN_NOTES, P.PLAN_PLACE, P.PLAN_IDPSER, P.PLAN_FORCE, P.PLAN_PLACE_SAISIE, P.PLAN_IDCOAC,
       CAST(:local AS INTEGER)
