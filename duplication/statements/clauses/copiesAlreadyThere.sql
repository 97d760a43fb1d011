-- The copies already there, one row per (copy, entry that is it): the pairs
-- of copiesMeetingEntries.sql where the entry is the copy itself.
SELECT COPIE
FROM (
/* copiesMeetingEntries.sql */
) PAIRS
WHERE SAME = 1
