-- The holidays of the question, per source day: for each day D of the
-- :periode days of the source weeks, how many of its :nbcop copies fall on
-- one of the holidays bound as ',YYYY-MM-DD,...,' in :feries (N).
WITH RECURSIVE
  JOURS (D) AS (SELECT 0 FROM RDB$DATABASE
                UNION ALL SELECT D + 1 FROM JOURS WHERE D + 1 < CAST(:periode AS INTEGER)),
  COPIES (K) AS (SELECT 0 FROM RDB$DATABASE
                 UNION ALL SELECT K + 1 FROM COPIES WHERE K + 1 < CAST(:nbcop AS INTEGER)),
  FERIES (D, N) AS (
    SELECT J.D, COUNT(IIF(POSITION(',' || CAST(DATEADD(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * C.K
                                                       + J.D DAY TO CAST(:srcdebut AS DATE)) AS VARCHAR(10)) || ','
                                   IN CAST(:feries AS VARCHAR(32000))) > 0, 1, NULL))
    FROM JOURS J CROSS JOIN COPIES C
    GROUP BY J.D)
