-- Whether the database holds an index of that name.
SELECT COUNT(*) AS FOUND FROM RDB$INDICES WHERE RDB$INDEX_NAME = :nom
