-- A run's row says it was undone, when, by whom and with what outcome; a
-- run undone already is left as it is.
UPDATE PLG_DUPLICATION_JOURNAL
SET JRN_ANNULEE_LE = CURRENT_TIMESTAMP,
    JRN_ANNULEE_POSTE = :poste,
    JRN_ANNULEE_PAR = :utilisateur,
    JRN_SUPPRIMEES = :supprimees,
    JRN_GARDEES = :gardees,
    JRN_DISPARUES = :disparues
WHERE JRN_ID = :numero AND JRN_ANNULEE_LE IS NULL
