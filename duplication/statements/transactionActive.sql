-- Whether a transaction has not ended yet, as the monitoring tables stood
-- when the reading transaction first read one of them.
SELECT COUNT(*) AS ACTIVE FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :id
