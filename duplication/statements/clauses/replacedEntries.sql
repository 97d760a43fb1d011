-- The entries a replacing run marks deleted, written once: the live entries
-- of the local centre in the copies' span, but for the copies themselves
-- (written by this transaction).
/* destinationEntries.sql */
  AND PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER)
  AND RDB$RECORD_VERSION <> CURRENT_TRANSACTION
