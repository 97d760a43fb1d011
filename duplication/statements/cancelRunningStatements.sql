-- Cancels, from another attachment, the statements the server runs for an
-- attachment: the server undoes what they did, whatever becomes of that
-- attachment's own link.
DELETE FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :id AND MON$STATE = 1
