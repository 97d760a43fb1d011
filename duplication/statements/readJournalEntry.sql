-- One run of the journal (journalColumns.sql), by its number.
SELECT
/* journalColumns.sql */
FROM PLG_DUPLICATION_JOURNAL J
WHERE J.JRN_ID = :numero
