CREATE OR ALTER PROCEDURE PLG_DUPLICATION_COPIER (
    CENTRE VARCHAR(20),
    SRCDEBUT DATE,
    NBSEM INTEGER,
    DSTDEBUT DATE,
    NBCOP INTEGER,
    MANQUANTES SMALLINT,
    FERIES VARCHAR(32000),
    REMPLACER SMALLINT,
    POSTE VARCHAR(100),
    UTILISATEUR VARCHAR(100),
    VERSION VARCHAR(20),
    VUES BIGINT)
RETURNS (
    ETAT INTEGER,
    ENTREES_LOCALES BIGINT,
    NUMERO BIGINT,
    TRA BIGINT,
    CREEES BIGINT,
    PRESENTES BIGINT,
    FERIEES BIGINT,
    REMPLACEES BIGINT)
AS
DECLARE VARIABLE LOCAL INTEGER;
DECLARE VARIABLE PERIODE INTEGER;
DECLARE VARIABLE DECALAGE INTEGER;
DECLARE VARIABLE SRCFIN DATE;
DECLARE VARIABLE DEPUIS DATE;
DECLARE VARIABLE JUSQUE DATE;
DECLARE VARIABLE ENTREESDEPUIS DATE;
DECLARE VARIABLE ENTREESJUSQUE DATE;
DECLARE VARIABLE DEBUT DATE;
DECLARE VARIABLE FIN DATE;
DECLARE VARIABLE AVANT BIGINT;
DECLARE VARIABLE APRES BIGINT;
DECLARE VARIABLE BAS BIGINT;
DECLARE VARIABLE HAUT BIGINT;
DECLARE VARIABLE SOURCE_DANS_PLAGE SMALLINT;
DECLARE VARIABLE PREVUES BIGINT;
DECLARE VARIABLE SUR_FERIES BIGINT;
DECLARE VARIABLE DEJA BIGINT;
DECLARE VARIABLE GENRE VARCHAR(30);
DECLARE VARIABLE BASE TIMESTAMP;
DECLARE VARIABLE BAS_LOCAL BIGINT;
DECLARE VARIABLE HAUT_LOCAL BIGINT;
DECLARE VARIABLE VERSION_BASSE BIGINT;
DECLARE VARIABLE VERSION_HAUTE BIGINT;
DECLARE VARIABLE AUTEUR BIGINT;
DECLARE VARIABLE DEFAITE BIGINT;
DECLARE VARIABLE ECRITES BIGINT;
DECLARE VARIABLE PREMIER_ID BIGINT;
DECLARE VARIABLE DERNIER_ID BIGINT;
DECLARE VARIABLE MARQUEES BIGINT;
DECLARE VARIABLE TOUTES_MARQUEES BIGINT;
/* The entries of a range that a replacing run (NUMERO) marks, as written
   by AUTEUR: that run's own, or, given back by the undo of the run DEFAITE,
   those of the runs that had written them as that run recorded. */
DECLARE PROCEDURE NOTER_ORIGINES (NUMERO BIGINT, DEFAITE BIGINT, PREMIER_ID BIGINT, DERNIER_ID BIGINT, AUTEUR BIGINT)
AS
BEGIN
  IF (DEFAITE IS NULL) THEN
    INSERT INTO PLG_DUPLICATION_ORIGINES (JRN_ID, PLG_PREMIER, PLG_DERNIER, PLG_ORIGINE)
    VALUES (:NUMERO, :PREMIER_ID, :DERNIER_ID, :AUTEUR);
  ELSE
    INSERT INTO PLG_DUPLICATION_ORIGINES (JRN_ID, PLG_PREMIER, PLG_DERNIER, PLG_ORIGINE)
    SELECT :NUMERO, MAXVALUE(:PREMIER_ID, O.PLG_PREMIER), MINVALUE(:DERNIER_ID, O.PLG_DERNIER), O.PLG_ORIGINE
    FROM PLG_DUPLICATION_ORIGINES O
    WHERE O.JRN_ID = :DEFAITE AND O.PLG_PREMIER <= :DERNIER_ID AND O.PLG_DERNIER >= :PREMIER_ID;
END
BEGIN
  /* VERSION 0003: a run of the tool, whole, with the rights of this
     procedure: the turn of the local centre, the context, every kind of
     copy, the ranges of what it made and replaced (with the earlier runs
     whose entries it replaced), and its journal row, in
     the caller's transaction. Written as the tool's statements are, from
     the same clauses. */
  LOCAL = (
/* localCentreFound.sql */
  );
  /* The monitoring is read first, before anything is written: a snapshot
     taken later waits on the other attachments of the same user, one of
     which may be this workstation's stalled link. */
  SELECT MON$CREATION_DATE FROM MON$DATABASE INTO :BASE;
  FERIES = COALESCE(FERIES, '');
  MANQUANTES = COALESCE(MANQUANTES, 0);
  REMPLACER = IIF(COALESCE(REMPLACER, 0) = 1 AND MANQUANTES = 0, 1, 0);
  /* The turn, held by this transaction until it ends: taken again here, so
     that no run is made without it. No local centre: refused (NOT NULL). */
/* turnTaken.sql */
;
  EXECUTE PROCEDURE CONTEXT_ACTIVATION(0, :LOCAL, 'OUTILS');

  PERIODE = 7 * NBSEM;
  DECALAGE = DATEDIFF(DAY FROM SRCDEBUT TO DSTDEBUT);
  SRCFIN = DATEADD(PERIODE DAY TO SRCDEBUT);
  DEPUIS = DSTDEBUT;
  JUSQUE = DATEADD(PERIODE * NBCOP DAY TO DSTDEBUT);
  ENTREESDEPUIS = DATEADD(-1 DAY TO DEPUIS);
  ENTREESJUSQUE = DATEADD(2 DAY TO JUSQUE);
  DEBUT = DEPUIS;
  FIN = JUSQUE;
  TRA = CURRENT_TRANSACTION;
  /* Under the turn, what stands at the destination is what the question
     counted (VUES: the local centre's live entries in the copies' span),
     or the run makes nothing (ETAT 1) and the question is asked again: a
     run of another workstation may have been committed since the question.
     A run that copies only the missing ones needs no such look: it counts
     what is there now, under the turn, and leaves it out. */
  ETAT = 0;
  CREEES = 0;
  PRESENTES = 0;
  FERIEES = 0;
  REMPLACEES = 0;
  SELECT COUNT(*), MIN(PLAN_ID), MAX(PLAN_ID), MIN(RDB$RECORD_VERSION), MAX(RDB$RECORD_VERSION)
  FROM PLANNING WHERE
/* destinationEntries.sql */
    AND PLAN_CREATION_IDCTR + 0 = :LOCAL
  INTO :ENTREES_LOCALES, :BAS_LOCAL, :HAUT_LOCAL, :VERSION_BASSE, :VERSION_HAUTE;
  IF (VUES IS NOT NULL AND MANQUANTES = 0 AND ENTREES_LOCALES <> VUES) THEN
  BEGIN
    ETAT = 1;
    EXIT;
  END
  NUMERO = NEXT VALUE FOR PLG_DUPLICATION_JOURNAL_NUM;
  AVANT = GEN_ID(IDGENERIQUE, 0);

  /* What replacing marks is marked before the copies are made, unless the
     source weeks are the local centre's and lie in the copies' span: then
     after, so that they are copied as they stood. */
  SOURCE_DANS_PLAGE = IIF(CAST(CENTRE AS INTEGER) = LOCAL AND SRCDEBUT < JUSQUE AND DSTDEBUT < SRCFIN, 1, 0);
  IF (REMPLACER = 1 AND SOURCE_DANS_PLAGE = 0) THEN
  BEGIN
/* replacedMarkedByWriter.sql */
;
  END

  PREVUES = 0;
  SUR_FERIES = 0;
  IF (MANQUANTES = 1 OR FERIES <> '') THEN
  BEGIN
    PREVUES = (
/* sourceEntriesCounted.sql */
    ) * MAXVALUE(0, NBCOP);
    IF (FERIES <> '') THEN
      SUR_FERIES = (
/* copiesOnHolidaysCounted.sql */
      );
    DEJA = 0;
    IF (MANQUANTES = 1) THEN
      DEJA = (
/* copiesAlreadyThereCounted.sql */
      );
    /* With every copy there already nothing is made; with none, the plain
       statement makes them without sorting every copy. */
    IF (NOT (DEJA > 0 AND DEJA >= PREVUES)) THEN
    BEGIN
      IF (DEJA > 0) THEN
/* missingCopies.sql */
;
      ELSE
/* copiesLeavingHolidays.sql */
;
    END
  END
  ELSE
    EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(CAST(:CENTRE AS INTEGER), :SRCDEBUT, :NBSEM, :DSTDEBUT, :NBCOP);

  /* What it made: the ranges of the identifiers drawn while it ran that are
     its own rows (one range, no sort, when nothing else drew meanwhile). */
  APRES = GEN_ID(IDGENERIQUE, 0);
  SELECT MADE, LOWEST, HIGHEST FROM (
/* madeRowsCounted.sql */
  ) M INTO :CREEES, :BAS, :HAUT;
  IF (CREEES > 0 AND HAUT - BAS + 1 = CREEES) THEN
    INSERT INTO PLG_DUPLICATION_PLAGES (JRN_ID, PLG_PREMIER, PLG_DERNIER) VALUES (:NUMERO, :BAS, :HAUT);
  ELSE IF (CREEES > 0) THEN
    INSERT INTO PLG_DUPLICATION_PLAGES (JRN_ID, PLG_PREMIER, PLG_DERNIER)
    SELECT :NUMERO, FIRST_ID, LAST_ID FROM (
/* madeRangesRead.sql */
    ) R;

  IF (REMPLACER = 1 AND SOURCE_DANS_PLAGE = 1) THEN
  BEGIN
/* replacedMarkedByWriter.sql */
;
  END
  REMPLACEES = 0;
  IF (REMPLACER = 1) THEN
  BEGIN
    /* Marked by their writers, what the count found: its figures are the
       marks' (no row of an earlier version can come into the span). */
    IF (TOUTES_MARQUEES = ENTREES_LOCALES) THEN
    BEGIN
      REMPLACEES = ENTREES_LOCALES;
      BAS = BAS_LOCAL;
      HAUT = HAUT_LOCAL;
    END
    ELSE
      SELECT MARKED, LOWEST, HIGHEST FROM (
/* replacedCounted.sql */
      ) M INTO :REMPLACEES, :BAS, :HAUT;
    IF (REMPLACEES > 0 AND HAUT - BAS + 1 = REMPLACEES) THEN
      INSERT INTO PLG_DUPLICATION_REMPLACEES (JRN_ID, PLG_PREMIER, PLG_DERNIER) VALUES (:NUMERO, :BAS, :HAUT);
    ELSE IF (REMPLACEES > 0) THEN
      INSERT INTO PLG_DUPLICATION_REMPLACEES (JRN_ID, PLG_PREMIER, PLG_DERNIER)
      SELECT :NUMERO, FIRST_ID, LAST_ID FROM (
/* replacedRangesRead.sql */
      ) R;
  END

  PRESENTES = 0;
  FERIEES = 0;
  IF (MANQUANTES = 1) THEN
  BEGIN
    FERIEES = SUR_FERIES;
    PRESENTES = MAXVALUE(0, PREVUES - CREEES - SUR_FERIES);
  END
  ELSE IF (FERIES <> '') THEN
    FERIEES = MAXVALUE(0, PREVUES - CREEES);
  /* The kind of run, as the journal names it (assigned, not chosen by IIF,
     whose result would be padded to its longest text). */
  IF (REMPLACER = 1) THEN
    GENRE = 'REMPLACER';
  ELSE IF (MANQUANTES = 1) THEN
    GENRE = 'MANQUANTES';
  ELSE
    GENRE = '';
  IF (FERIES <> '' AND GENRE = '') THEN
    GENRE = 'SANS_FERIES';
  ELSE IF (FERIES <> '') THEN
    GENRE = GENRE || '_SANS_FERIES';
  ELSE IF (GENRE = '') THEN
    GENRE = 'TOUT';
/* journalRow.sql */
;
END
