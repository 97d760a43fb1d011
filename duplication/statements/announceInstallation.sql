-- This attachment wants to install: the session variable that other
-- attachments see in MON$CONTEXT_VARIABLES.
SELECT RDB$SET_CONTEXT('USER_SESSION', 'PLG_DUPLIQUER_SEMAINE', 'installation') FROM RDB$DATABASE
