-- The entries a run made that still stand as it made them, written once:
-- the local centre's entries within the run's destination span whose
-- current version is the run's transaction (on Firebird 3,
-- RDB$RECORD_VERSION is the transaction that wrote a row's current
-- version). The caller bounds the identifiers (the run's own, or one of its
-- ranges), read through the primary key: neither the centre's index nor the
-- start date's, which would read every entry of the span, deleted or not.
PLAN_CREATION_IDCTR + 0 = :local
  AND PLAN_DEBUT + 0 >= :debut AND PLAN_DEBUT + 0 < :fin
  AND RDB$RECORD_VERSION = :tra
