-- The entries a run made that still stand as it made them, written once:
-- the local centre's entries within the run's destination span whose
-- current version is the run's transaction (on Firebird 3,
-- RDB$RECORD_VERSION is the transaction that wrote a row's current
-- version).
/* runRowPlace.sql */
  AND RDB$RECORD_VERSION = :tra
