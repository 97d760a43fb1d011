-- The entries a run copies (sourceEntries.sql), counted.
SELECT COUNT(*)
FROM PLANNING P
WHERE
/* sourceEntries.sql */
