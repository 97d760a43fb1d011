-- A run of the journal as it is read, its columns by name, and whether it
-- was made in this database file (MEME_BASE: not in the one a backup of it
-- was restored from), and how many entries it replaced (REMPLACEES: the sum
-- of its ranges, journal rows only). J is the journal's row, read alone so
-- that the newest are reached through PLG_DUPLICATION_JOURNAL_RECENTS.
    J.JRN_ID, J.JRN_MOMENT, J.JRN_POSTE, J.JRN_UTILISATEUR, J.JRN_VERSION,
    J.JRN_CENTRE_LOCAL, J.JRN_CENTRE_SOURCE, J.JRN_SOURCE_DEBUT, J.JRN_SEMAINES,
    J.JRN_DESTINATION_DEBUT, J.JRN_COPIES, J.JRN_GENRE,
    J.JRN_CREEES, J.JRN_DEJA_PRESENTES, J.JRN_JOURS_FERIES, J.JRN_TRANSACTION,
    IIF(J.JRN_BASE_CREEE_LE = (SELECT M.MON$CREATION_DATE FROM MON$DATABASE M), 1, 0) AS MEME_BASE,
    J.JRN_ANNULEE_LE, J.JRN_ANNULEE_POSTE, J.JRN_ANNULEE_PAR,
    J.JRN_SUPPRIMEES, J.JRN_GARDEES, J.JRN_DISPARUES,
    (SELECT COALESCE(SUM(R.PLG_DERNIER - R.PLG_PREMIER + 1), 0) FROM PLG_DUPLICATION_REMPLACEES R
     WHERE R.JRN_ID = J.JRN_ID) AS REMPLACEES
