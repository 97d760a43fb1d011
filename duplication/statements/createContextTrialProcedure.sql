CREATE OR ALTER PROCEDURE PLG_DUPLICATION_ESSAI_CONTEXTE
AS
DECLARE VARIABLE LOCAL INTEGER;
BEGIN
  /* VERSION 0001: what a run does first, for --check to try in a
     transaction it rolls back: the site's context for the local centre,
     called from a procedure of the tool as the runs call it. */
  LOCAL = (
/* localCentreFound.sql */
  );
  EXECUTE PROCEDURE CONTEXT_ACTIVATION(0, :LOCAL, 'OUTILS');
END
