-- Whether this attachment is the lowest-numbered of those that announced
-- they want to install (announceInstallation.sql): 1 when it is.
SELECT IIF(MIN(MON$ATTACHMENT_ID) = CURRENT_CONNECTION, 1, 0) AS FIRST_IN_LINE FROM MON$CONTEXT_VARIABLES
WHERE MON$VARIABLE_NAME = 'PLG_DUPLIQUER_SEMAINE' AND MON$ATTACHMENT_ID IS NOT NULL
