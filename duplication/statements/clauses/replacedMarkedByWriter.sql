-- Within the copy procedure, a replacing run marks what it replaces writer
-- by writer first: the entries an earlier run of this centre wrote into the
-- span, and those the undo of a later run gave back, each writer's marked by
-- one statement once their ranges are recorded with the run that made them
-- (PLG_DUPLICATION_ORIGINES, through NOTER_ORIGINES); then the rest
-- (replacedMarks.sql), unless the writers' were all the count found. The
-- writers are looked for in the journal, among the versions the count under
-- the turn found (VERSION_BASSE to VERSION_HAUTE), made in this database
-- file (BASE: transaction numbers start again after a restore). An entry
-- changed meanwhile leaves a writer's count short, and that writer's ranges
-- are forgotten, so that its entries read as changed since: never the other
-- way round.
TOUTES_MARQUEES = 0;
FOR SELECT W.AUTEUR, W.DEFAITE FROM (
      SELECT J.JRN_TRANSACTION AS AUTEUR, CAST(NULL AS BIGINT) AS DEFAITE
      FROM PLG_DUPLICATION_JOURNAL J
      WHERE J.JRN_TRANSACTION BETWEEN :VERSION_BASSE AND :VERSION_HAUTE
        AND J.JRN_CENTRE_LOCAL = :LOCAL AND J.JRN_ANNULEE_LE IS NULL AND J.JRN_BASE_CREEE_LE = :BASE
        AND J.JRN_DESTINATION_DEBUT < :JUSQUE
        AND DATEADD(7 * J.JRN_SEMAINES * J.JRN_COPIES DAY TO J.JRN_DESTINATION_DEBUT) > :DEPUIS
      UNION ALL
      SELECT A.ANN_TRANSACTION, A.JRN_ID
      FROM PLG_DUPLICATION_ANNULATIONS A
      JOIN PLG_DUPLICATION_JOURNAL J ON J.JRN_ID = A.JRN_ID
      WHERE A.ANN_TRANSACTION BETWEEN :VERSION_BASSE AND :VERSION_HAUTE
        AND J.JRN_CENTRE_LOCAL = :LOCAL AND J.JRN_BASE_CREEE_LE = :BASE
        AND J.JRN_DESTINATION_DEBUT < :JUSQUE
        AND DATEADD(7 * J.JRN_SEMAINES * J.JRN_COPIES DAY TO J.JRN_DESTINATION_DEBUT) > :DEPUIS) W
    INTO :AUTEUR, :DEFAITE DO
BEGIN
  /* One version in the span: the count's are the writer's. */
  IF (VERSION_BASSE = VERSION_HAUTE) THEN
  BEGIN
    ECRITES = ENTREES_LOCALES;
    BAS = BAS_LOCAL;
    HAUT = HAUT_LOCAL;
  END
  ELSE
    SELECT COUNT(*), MIN(PLAN_ID), MAX(PLAN_ID) FROM PLANNING
    WHERE
/* replacedEntries.sql */
      AND RDB$RECORD_VERSION = :AUTEUR
    INTO :ECRITES, :BAS, :HAUT;
  IF (ECRITES > 0) THEN
  BEGIN
    IF (HAUT - BAS + 1 = ECRITES) THEN
      EXECUTE PROCEDURE NOTER_ORIGINES(:NUMERO, :DEFAITE, :BAS, :HAUT, :AUTEUR);
    ELSE
      FOR SELECT MIN(PLAN_ID), MAX(PLAN_ID)
          FROM (SELECT PLAN_ID, PLAN_ID - ROW_NUMBER() OVER (ORDER BY PLAN_ID) AS ILOT
                FROM PLANNING
                WHERE
/* replacedEntries.sql */
                  AND RDB$RECORD_VERSION = :AUTEUR)
          GROUP BY ILOT
          INTO :PREMIER_ID, :DERNIER_ID DO
        EXECUTE PROCEDURE NOTER_ORIGINES(:NUMERO, :DEFAITE, :PREMIER_ID, :DERNIER_ID, :AUTEUR);
    UPDATE PLANNING SET PLAN_SUPPRIME = 1
    WHERE
/* replacedEntries.sql */
      AND RDB$RECORD_VERSION = :AUTEUR;
    MARQUEES = ROW_COUNT;
    TOUTES_MARQUEES = TOUTES_MARQUEES + MARQUEES;
    IF (MARQUEES <> ECRITES) THEN
      DELETE FROM PLG_DUPLICATION_ORIGINES
      WHERE JRN_ID = :NUMERO AND PLG_PREMIER <= :HAUT AND PLG_DERNIER >= :BAS;
  END
END
/* Every entry the count found written by those writers and marked: the
   rest is only what was written since the count, which the question did not
   show, and is left as it is. */
IF (TOUTES_MARQUEES <> ENTREES_LOCALES) THEN
/* replacedMarks.sql */
