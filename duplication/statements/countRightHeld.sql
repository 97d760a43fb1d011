-- Whether a user holds a right: granted to it, to PUBLIC, or to a role it
-- is a member of (:role, the one it connects with); a right on the whole
-- object holds for each of its columns. 0 when it is not held.
SELECT COUNT(*) AS HELD FROM RDB$USER_PRIVILEGES P
WHERE P.RDB$RELATION_NAME = :objet AND P.RDB$PRIVILEGE = :droit
  AND (P.RDB$FIELD_NAME IS NULL OR P.RDB$FIELD_NAME = CAST(:colonne AS VARCHAR(63)))
  AND (P.RDB$USER IN (:utilisateur, 'PUBLIC')
       OR (P.RDB$USER = :role
           AND (CAST(:role AS VARCHAR(63)) = CAST(:utilisateur AS VARCHAR(63))
                OR EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES M
                           WHERE M.RDB$USER = :utilisateur AND M.RDB$PRIVILEGE = 'M'
                             AND M.RDB$RELATION_NAME = :role))))
