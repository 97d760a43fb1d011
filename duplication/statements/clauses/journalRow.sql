-- A run's row in the journal, written in the run's own transaction after
-- its copies and before its commit. The moment is the server's; the
-- database is known by the moment its file was created (:base, read from
-- the monitoring before the run writes anything), which a restore from a
-- backup changes.
INSERT INTO PLG_DUPLICATION_JOURNAL (
    JRN_ID, JRN_MOMENT, JRN_POSTE, JRN_UTILISATEUR, JRN_VERSION,
    JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, JRN_SEMAINES,
    JRN_DESTINATION_DEBUT, JRN_COPIES, JRN_GENRE,
    JRN_CREEES, JRN_DEJA_PRESENTES, JRN_JOURS_FERIES,
    JRN_TRANSACTION, JRN_BASE_CREEE_LE)
SELECT :numero, CURRENT_TIMESTAMP, :poste, :utilisateur, :version,
    :local, :centre, :srcdebut, :nbsem,
    :dstdebut, :nbcop, :genre,
    :creees, :presentes, :feriees,
    CURRENT_TRANSACTION, :base
FROM RDB$DATABASE
