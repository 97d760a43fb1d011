-- Who the attachment is, as the server names it.
SELECT CURRENT_USER AS USER_NAME FROM RDB$DATABASE
