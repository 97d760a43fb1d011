CREATE OR ALTER PROCEDURE PLG_DUPLICATION_ANNULER (
    NUMERO BIGINT,
    POSTE VARCHAR(100),
    UTILISATEUR VARCHAR(100))
RETURNS (
    ETAT INTEGER,
    TRA_ANNULATION BIGINT,
    SUPPRIMEES BIGINT,
    GARDEES BIGINT,
    DISPARUES BIGINT,
    REMISES BIGINT,
    REMISES_GARDEES BIGINT)
AS
DECLARE VARIABLE LOCAL INTEGER;
DECLARE VARIABLE DEBUT DATE;
DECLARE VARIABLE FIN DATE;
DECLARE VARIABLE TRA BIGINT;
DECLARE VARIABLE CREEES BIGINT;
DECLARE VARIABLE ANNULEE TIMESTAMP;
DECLARE VARIABLE MEME_BASE SMALLINT;
DECLARE VARIABLE PREMIER BIGINT;
DECLARE VARIABLE DERNIER BIGINT;
BEGIN
  /* VERSION 0003: the undo of one run of the journal, whole, with the rights
     of this procedure, in the caller's transaction: only the rows inside
     that run's recorded ranges that its transaction made or replaced are
     touched. ETAT 0: undone; otherwise nothing was changed, and it says why:
     1 no such run, 2 undone already, 3 made in the database this one was
     restored from, 4 its ranges were written since, 5 its ranges hold more
     identifiers than it made, 6 they hold entries written before it, 8 they
     hold entries its transaction wrote that a run never makes (of another
     centre, or outside its weeks). Its entries that the undo of a later
     run gave back stand as it made them; what it gives back itself is
     known by this undo's transaction (PLG_DUPLICATION_ANNULATIONS). */
  SUPPRIMEES = 0;
  GARDEES = 0;
  DISPARUES = 0;
  REMISES = 0;
  REMISES_GARDEES = 0;
  TRA_ANNULATION = CURRENT_TRANSACTION;
  SELECT J.JRN_CENTRE_LOCAL, J.JRN_DESTINATION_DEBUT,
         DATEADD(7 * J.JRN_SEMAINES * J.JRN_COPIES DAY TO J.JRN_DESTINATION_DEBUT),
         J.JRN_TRANSACTION, J.JRN_CREEES, J.JRN_ANNULEE_LE,
         IIF(J.JRN_BASE_CREEE_LE = (SELECT M.MON$CREATION_DATE FROM MON$DATABASE M), 1, 0)
  FROM PLG_DUPLICATION_JOURNAL J
  WHERE J.JRN_ID = :NUMERO
  INTO :LOCAL, :DEBUT, :FIN, :TRA, :CREEES, :ANNULEE, :MEME_BASE;
  ETAT = IIF(ROW_COUNT = 0, 1, IIF(ANNULEE IS NOT NULL, 2, IIF(MEME_BASE = 0, 3, 0)));
  IF (ETAT = 0 AND (EXISTS (SELECT 1 FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID = :NUMERO AND RDB$RECORD_VERSION <> :TRA)
                    OR EXISTS (SELECT 1 FROM PLG_DUPLICATION_REMPLACEES
                               WHERE JRN_ID = :NUMERO AND RDB$RECORD_VERSION <> :TRA))) THEN
    ETAT = 4;
  IF (ETAT = 0 AND COALESCE((SELECT SUM(PLG_DERNIER - PLG_PREMIER + 1) FROM PLG_DUPLICATION_PLAGES
                             WHERE JRN_ID = :NUMERO), 0) <> CREEES) THEN
    ETAT = 5;
  IF (ETAT = 0) THEN
    FOR SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID = :NUMERO
        UNION ALL
        SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_REMPLACEES WHERE JRN_ID = :NUMERO
        INTO :PREMIER, :DERNIER DO
    BEGIN
      IF (EXISTS (SELECT 1 FROM PLANNING WHERE PLAN_ID BETWEEN :PREMIER AND :DERNIER
                  AND RDB$RECORD_VERSION < :TRA)) THEN
        ETAT = 6;
      /* What a run makes or replaces is the local centre's, within its
         weeks: any other row its transaction wrote was not the run's. */
      IF (ETAT = 0 AND EXISTS (SELECT 1 FROM PLANNING WHERE PLAN_ID BETWEEN :PREMIER AND :DERNIER
                               AND RDB$RECORD_VERSION = :TRA
                               AND NOT (COALESCE(PLAN_CREATION_IDCTR, -1) = :LOCAL
                                        AND PLAN_DEBUT >= :DEBUT AND PLAN_DEBUT < :FIN))) THEN
        ETAT = 8;
    END
  IF (ETAT <> 0) THEN
    EXIT;

  /* The turn of the local centre, held by this transaction until it ends. */
  LOCAL = (
/* localCentreFound.sql */
  );
/* turnTaken.sql */
;
  SELECT J.JRN_CENTRE_LOCAL FROM PLG_DUPLICATION_JOURNAL J WHERE J.JRN_ID = :NUMERO INTO :LOCAL;
  EXECUTE PROCEDURE CONTEXT_ACTIVATION(0, :LOCAL, 'OUTILS');
  INSERT INTO PLG_DUPLICATION_ANNULATIONS (JRN_ID, ANN_TRANSACTION) VALUES (:NUMERO, CURRENT_TRANSACTION);
  FOR SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID = :NUMERO ORDER BY PLG_PREMIER
      INTO :PREMIER, :DERNIER DO
    GARDEES = GARDEES + (
/* runRowsChangedCounted.sql */
    );
  FOR SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID = :NUMERO ORDER BY PLG_PREMIER
      INTO :PREMIER, :DERNIER DO
  BEGIN
/* runRowsMarkedDeleted.sql */
;
    SUPPRIMEES = SUPPRIMEES + ROW_COUNT;
  END
  DISPARUES = MAXVALUE(0, CREEES - SUPPRIMEES - GARDEES);
  /* What it replaced comes back. */
  FOR SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_REMPLACEES WHERE JRN_ID = :NUMERO ORDER BY PLG_PREMIER
      INTO :PREMIER, :DERNIER DO
    REMISES_GARDEES = REMISES_GARDEES + (
/* replacedChangedInRangeCounted.sql */
    );
  FOR SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_REMPLACEES WHERE JRN_ID = :NUMERO ORDER BY PLG_PREMIER
      INTO :PREMIER, :DERNIER DO
  BEGIN
/* replacedRestoredInRange.sql */
;
    REMISES = REMISES + ROW_COUNT;
  END
/* journalRowUndone.sql */
;
  /* Undone meanwhile (the turn aside, only another transaction's undo can
     have done it): said, and the caller rolls back. */
  IF (ROW_COUNT = 0) THEN
    ETAT = 7;
END
