-- The local centre through the tool's own procedure, which reads the
-- identifier generator without the right to move it.
SELECT CENTRE_LOCAL FROM PLG_DUPLICATION_CENTRE_LOCAL
