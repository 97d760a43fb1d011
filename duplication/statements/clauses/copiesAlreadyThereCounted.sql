-- The copies already there, each once: what a run that copies only the
-- missing ones leaves out.
SELECT COUNT(DISTINCT COPIE) FROM (
/* copiesAlreadyThere.sql */
) THERE
