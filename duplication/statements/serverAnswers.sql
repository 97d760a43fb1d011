-- The least a server can be asked: whether it answers.
SELECT 1 AS ANSWER FROM RDB$DATABASE
