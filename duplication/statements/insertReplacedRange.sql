-- One range of the identifiers of the entries a replacing run marked
-- deleted, written with its journal row, in its transaction.
INSERT INTO PLG_DUPLICATION_REMPLACEES (JRN_ID, PLG_PREMIER, PLG_DERNIER)
VALUES (:numero, :premier, :dernier)
