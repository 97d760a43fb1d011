CREATE OR ALTER PROCEDURE PLG_DUPLICATION_CENTRE_LOCAL
RETURNS (
    CENTRE_LOCAL INTEGER)
AS
BEGIN
  /* VERSION 0001: the local centre, read from the identifier generator
     without the right to move it. */
  CENTRE_LOCAL = (
/* localCentreFound.sql */
  );
  IF (CENTRE_LOCAL IS NOT NULL) THEN
    SUSPEND;
END
