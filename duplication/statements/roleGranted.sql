-- Whether a user is a member of the role: 1 when it is.
SELECT COUNT(*) AS GRANTED FROM RDB$USER_PRIVILEGES
WHERE RDB$USER = :utilisateur AND RDB$PRIVILEGE = 'M' AND RDB$RELATION_NAME = :role
