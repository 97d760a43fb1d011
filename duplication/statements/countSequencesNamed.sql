-- Whether the database holds a sequence of that name.
SELECT COUNT(*) AS FOUND FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :nom
