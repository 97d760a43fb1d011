-- The counts of countQuestion.sql for one or two copies: the destination's
-- side of the join is then the smaller, and the one held in memory (the
-- server holds the first side and reads the second through it).
/* questionCounted.sql */
FROM (
/* questionDestinationSide.sql */
) W
JOIN (
/* questionSourceSide.sql */
) S
/* questionPairsMet.sql */
