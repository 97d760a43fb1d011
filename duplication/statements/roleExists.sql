-- Whether the role exists in the database: 1 when it does.
SELECT COUNT(*) AS FOUND FROM RDB$ROLES WHERE RDB$ROLE_NAME = :role
