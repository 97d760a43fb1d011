-- Whether the connected user may install the tool's objects and grant
-- their rights: SYSDBA, the database's owner, or an administrator (the role
-- RDB$ADMIN). 1 when it may.
SELECT IIF(CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
           OR CURRENT_USER = (SELECT TRIM(MON$OWNER) FROM MON$DATABASE), 1, 0) AS MAY
FROM RDB$DATABASE
