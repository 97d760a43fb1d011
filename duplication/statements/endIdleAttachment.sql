-- Ends an attachment that the server is not working for (no statement, no
-- commit running): one whose link was cut while it waited. The server rolls
-- back whatever it has not committed.
DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id AND MON$STATE = 0
