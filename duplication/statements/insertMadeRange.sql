-- One range of the identifiers of the entries a run made.
INSERT INTO PLG_DUPLICATION_PLAGES (JRN_ID, PLG_PREMIER, PLG_DERNIER)
VALUES (:numero, :premier, :dernier)
