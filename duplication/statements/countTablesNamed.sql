-- Whether the database holds a table of that name.
SELECT COUNT(*) AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :nom
