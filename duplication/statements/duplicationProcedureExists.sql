-- Whether the database holds the duplication procedure, whatever its source.
SELECT COUNT(*) AS FOUND FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'
