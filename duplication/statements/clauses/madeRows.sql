-- The entries a run made that still stand as it made them, written once:
-- the entries of the local centre within the run's destination span whose
-- current version is the run's transaction (on Firebird 3,
-- RDB$RECORD_VERSION is the transaction that wrote a row's current version).
-- The centre test stays off the centre's index, which matches a large part
-- of the table.
PLAN_CREATION_IDCTR + 0 = :local
  AND PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin
  AND RDB$RECORD_VERSION = :tra
