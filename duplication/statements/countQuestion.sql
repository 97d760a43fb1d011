-- Every count of the question in one reading of the source weeks and one of
-- the destination: the pairs of copiesMeetingEntries.sql, and beside them,
-- through the same hash join, one row per source entry and one per live
-- entry of the copies' span. The join key leads with a role:
--   0: a copy (three day offsets per source entry) and an entry it may
--      meet, on (employee, day within the period), as copiesMeetingEntries.sql
--      meets them;
--   1: a source entry once (offset 0), met with the one row of its day D in
--      the grid of holidays, which carries how many of D's copies fall on
--      one (FERIES);
--   2: an entry of the copies' span (from :depuis to :jusque), met with the
--      one row on the source side that stands for it.
-- Role 9 meets nothing: entries of the day before or after the span as role
-- 2, entries without an employee of other centres as role 0 (they can be
-- neither a copy nor a double booking).
-- The source side is the one held in memory: with three copies or more,
-- the smaller (countQuestionFewCopies.sql holds the destination's).
/* questionCounted.sql */
FROM (
/* questionSourceSide.sql */
) S
JOIN (
/* questionDestinationSide.sql */
) W
/* questionPairsMet.sql */
