-- Rows written so far by the open transactions of one attachment, as the
-- server counts them, whether the server is working for it (a statement
-- running: 1) or not (0), and the pages it has fetched, marked and written
-- so far (ACTIVITY), which move while the server works for it though none
-- of its statements runs (a commit writing its pages).
SELECT COALESCE(SUM(R.MON$RECORD_INSERTS), 0) AS INSERTED, COALESCE(SUM(R.MON$RECORD_UPDATES), 0) AS UPDATED,
       (SELECT MAX(A.MON$STATE) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = :attachement) AS BUSY,
       (SELECT MAX(I.MON$PAGE_FETCHES + I.MON$PAGE_MARKS + I.MON$PAGE_WRITES) FROM MON$ATTACHMENTS A
        JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = :attachement) AS ACTIVITY
FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID
WHERE T.MON$ATTACHMENT_ID = :attachement
