-- A number for the run about to be made, drawn before it inserts: a value of
-- a generator survives a lost connection.
SELECT NEXT VALUE FOR PLG_DUPLICATION_JOURNAL_NUM AS NUMERO FROM RDB$DATABASE
