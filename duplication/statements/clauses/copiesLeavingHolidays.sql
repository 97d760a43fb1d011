-- The tool's own copy when none of the copies stands there already: every
-- copy of sourceCopies.sql but those on a holiday left out (none when
-- :feries is empty). One statement: it reads the source rows as they stood
-- before it began, so a copy is never copied again.
/* copyColumns.sql */
/* sourceCopies.sql */
  AND G.FERIE = 0
