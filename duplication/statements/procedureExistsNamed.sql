-- Whether the database has a procedure of that name.
SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :nom
