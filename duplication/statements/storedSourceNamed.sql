-- A procedure's source as the server stores it; no row when the database
-- has no procedure of that name.
SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(32000)) AS SOURCE FROM RDB$PROCEDURES
WHERE RDB$PROCEDURE_NAME = :nom
