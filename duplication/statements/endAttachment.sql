-- Ends an attachment as an administrator would: the server rolls back
-- whatever it has not committed.
DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id
