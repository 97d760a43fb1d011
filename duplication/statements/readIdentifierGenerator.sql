-- The identifier generator's current value, unchanged: a run's identifiers
-- lie after its value before the insert, up to its value after.
SELECT GEN_ID(IDGENERIQUE, 0) AS VALEUR FROM RDB$DATABASE
