/* The tool's own objects beside its procedure, created where the database
   lacks them, each by one statement; none of them is ever changed or dropped
   by the tool.

   PLG_DUPLICATION_JOURNAL: one row per run, written in the run's own
   transaction, so that a run has its row if and only if it was made. Its
   number is drawn from PLG_DUPLICATION_JOURNAL_NUM before the run inserts:
   a run whose commit went unanswered is known by it. JRN_BASE_CREEE_LE is
   the creation moment of the database file (MON$DATABASE), which a restore
   from a backup changes: transaction numbers start again after a restore,
   so a run is undone only in the database it was made in.

   PLG_DUPLICATION_JOURNAL_RECENTS: its rows newest first, so that the
   history reads its last runs without sorting the whole journal.

   PLG_DUPLICATION_PLAGES: the identifiers of the entries each run made, as
   ranges of consecutive PLAN_ID.

   PLG_DUPLICATION_REMPLACEES: the identifiers of the entries a replacing run
   marked deleted at its destination, as ranges of consecutive PLAN_ID among
   them, so that its undo brings exactly them back.

   PLG_DUPLICATION_ORIGINES: of the entries a replacing run marked deleted,
   those that stood as an earlier run made them, with that run's transaction
   (PLG_ORIGINE), as ranges of consecutive PLAN_ID of one run. Once the
   replacing run is undone, the entries it gives back carry its undo's
   transaction, and the earlier run knows them again by these.

   PLG_DUPLICATION_ANNULATIONS: the transaction of each run's undo.

   PLG_DUPLICATION_JOURNAL_TRA: the runs by their transaction, so that a
   replacing run tells an entry a run made from one a person wrote.

   PLG_DUPLICATION_TOUR: one row per local centre, locked by a run or an
   undo from before it reads what is already there until its commit, so that
   two workstations take turns. */

CREATE SEQUENCE PLG_DUPLICATION_JOURNAL_NUM;

CREATE TABLE PLG_DUPLICATION_JOURNAL (
    JRN_ID BIGINT NOT NULL,
    JRN_MOMENT TIMESTAMP NOT NULL,
    JRN_POSTE VARCHAR(100),
    JRN_UTILISATEUR VARCHAR(100),
    JRN_VERSION VARCHAR(20),
    JRN_CENTRE_LOCAL INTEGER NOT NULL,
    JRN_CENTRE_SOURCE INTEGER NOT NULL,
    JRN_SOURCE_DEBUT DATE NOT NULL,
    JRN_SEMAINES INTEGER NOT NULL,
    JRN_DESTINATION_DEBUT DATE NOT NULL,
    JRN_COPIES INTEGER NOT NULL,
    JRN_GENRE VARCHAR(30) NOT NULL,
    JRN_CREEES BIGINT NOT NULL,
    JRN_DEJA_PRESENTES BIGINT NOT NULL,
    JRN_JOURS_FERIES BIGINT NOT NULL,
    JRN_TRANSACTION BIGINT NOT NULL,
    JRN_BASE_CREEE_LE TIMESTAMP NOT NULL,
    JRN_ANNULEE_LE TIMESTAMP,
    JRN_ANNULEE_POSTE VARCHAR(100),
    JRN_ANNULEE_PAR VARCHAR(100),
    JRN_SUPPRIMEES BIGINT,
    JRN_GARDEES BIGINT,
    JRN_DISPARUES BIGINT,
    CONSTRAINT PK_PLG_DUPLICATION_JOURNAL PRIMARY KEY (JRN_ID)
);

CREATE DESCENDING INDEX PLG_DUPLICATION_JOURNAL_RECENTS ON PLG_DUPLICATION_JOURNAL (JRN_ID);

CREATE INDEX PLG_DUPLICATION_JOURNAL_TRA ON PLG_DUPLICATION_JOURNAL (JRN_TRANSACTION);

CREATE TABLE PLG_DUPLICATION_PLAGES (
    JRN_ID BIGINT NOT NULL,
    PLG_PREMIER BIGINT NOT NULL,
    PLG_DERNIER BIGINT NOT NULL,
    CONSTRAINT PK_PLG_DUPLICATION_PLAGES PRIMARY KEY (JRN_ID, PLG_PREMIER)
);

CREATE TABLE PLG_DUPLICATION_REMPLACEES (
    JRN_ID BIGINT NOT NULL,
    PLG_PREMIER BIGINT NOT NULL,
    PLG_DERNIER BIGINT NOT NULL,
    CONSTRAINT PK_PLG_DUPLICATION_REMPLACEES PRIMARY KEY (JRN_ID, PLG_PREMIER)
);

CREATE TABLE PLG_DUPLICATION_ORIGINES (
    JRN_ID BIGINT NOT NULL,
    PLG_PREMIER BIGINT NOT NULL,
    PLG_DERNIER BIGINT NOT NULL,
    PLG_ORIGINE BIGINT NOT NULL,
    CONSTRAINT PK_PLG_DUPLICATION_ORIGINES PRIMARY KEY (JRN_ID, PLG_PREMIER)
);

CREATE TABLE PLG_DUPLICATION_ANNULATIONS (
    JRN_ID BIGINT NOT NULL,
    ANN_TRANSACTION BIGINT NOT NULL,
    CONSTRAINT PK_PLG_DUPLICATION_ANNULATIONS PRIMARY KEY (JRN_ID)
);

CREATE INDEX PLG_DUPLICATION_ANNULATIONS_TRA ON PLG_DUPLICATION_ANNULATIONS (ANN_TRANSACTION);

CREATE TABLE PLG_DUPLICATION_TOUR (
    TOUR_CENTRE INTEGER NOT NULL,
    TOUR_MOMENT TIMESTAMP,
    TOUR_POSTE VARCHAR(100),
    CONSTRAINT PK_PLG_DUPLICATION_TOUR PRIMARY KEY (TOUR_CENTRE)
);
