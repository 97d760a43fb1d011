-- Whether a right is granted to the role itself, on that column exactly
-- (the whole object: none): what a REVOKE from the role takes back.
SELECT COUNT(*) AS HELD FROM RDB$USER_PRIVILEGES
WHERE RDB$USER = :role AND RDB$RELATION_NAME = :objet AND RDB$PRIVILEGE = :droit
  AND RDB$FIELD_NAME IS NOT DISTINCT FROM CAST(:colonne AS VARCHAR(63))
