-- The ranges of the identifiers of the entries a run made, in order.
SELECT PLG_PREMIER AS FIRST_ID, PLG_DERNIER AS LAST_ID
FROM PLG_DUPLICATION_PLAGES
WHERE JRN_ID = :numero
ORDER BY PLG_PREMIER
