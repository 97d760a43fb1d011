-- The ranges of the identifiers of the entries a run made, in order.
SELECT PLG_PREMIER, PLG_DERNIER
FROM PLG_DUPLICATION_PLAGES
WHERE JRN_ID = :numero
ORDER BY PLG_PREMIER
