-- The ranges of the identifiers of the entries a replacing run marked
-- deleted, in order, and the transaction that wrote each (the run's own,
-- unless edited since).
SELECT PLG_PREMIER AS FIRST_ID, PLG_DERNIER AS LAST_ID, RDB$RECORD_VERSION AS WRITTEN_BY
FROM PLG_DUPLICATION_REMPLACEES
WHERE JRN_ID = :numero
ORDER BY PLG_PREMIER
