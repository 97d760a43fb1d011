-- The question's two counts in one reading of the destination: the copies
-- already there (E), and those already there or meeting an entry of their
-- employee (U), each copy once by its key; the double bookings the question
-- names are U - E, the copies that meet an entry without being there
-- already.
SELECT COUNT(DISTINCT IIF(SAME = 1, COPIE, NULL)) AS THERE, COUNT(DISTINCT COPIE) AS THERE_OR_MEETING
FROM (
/* copiesMeetingEntries.sql */
) PAIRS
WHERE SAME = 1 OR MEETS = 1
