-- The number of the transaction in force: the rows it writes carry it.
SELECT CURRENT_TRANSACTION AS NUMERO FROM RDB$DATABASE
