CREATE OR ALTER PROCEDURE PLG_DUPLICATION_TOUR_PRENDRE (
    POSTE VARCHAR(100))
AS
DECLARE VARIABLE LOCAL INTEGER;
BEGIN
  /* VERSION 0001: the local centre's turn, taken by the caller's
     transaction until it ends (a conflict when another holds it), before a
     run or an undo reads what is already there. */
  LOCAL = (
/* localCentreFound.sql */
  );
/* turnTaken.sql */
;
END
