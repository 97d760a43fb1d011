-- Rows written so far by the open transactions of one attachment, as the
-- server counts them, and whether the server is working for it (a
-- statement or a commit running: 1) or waits for it (0).
SELECT COALESCE(SUM(R.MON$RECORD_INSERTS), 0) AS INSERTED, COALESCE(SUM(R.MON$RECORD_UPDATES), 0) AS UPDATED,
       (SELECT MAX(A.MON$STATE) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = :attachement) AS BUSY
FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID
WHERE T.MON$ATTACHMENT_ID = :attachement
