-- The period, written once: every copy of a source day, as (D, K, FERIE) for
-- each day D of the :periode days of the source weeks and each copy number K
-- below :nbcop; copy K of day D falls :decalage + :periode * K + D days after
-- the source start. FERIE is 1 when that day is one of the holidays bound as
-- ',YYYY-MM-DD,...,' in :feries. The empty branch keeps the grid one stream
-- of its own, made once, rather than its two lists joined to the source row
-- by row.
WITH RECURSIVE
  JOURS (D) AS (SELECT 0 FROM RDB$DATABASE
                UNION ALL SELECT D + 1 FROM JOURS WHERE D + 1 < CAST(:periode AS INTEGER)),
  COPIES (K) AS (SELECT 0 FROM RDB$DATABASE
                 UNION ALL SELECT K + 1 FROM COPIES WHERE K + 1 < CAST(:nbcop AS INTEGER))
SELECT J.D, C.K,
       IIF(POSITION(',' || CAST(DATEADD(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * C.K + J.D
                                        DAY TO CAST(:srcdebut AS DATE)) AS VARCHAR(10)) || ','
                    IN CAST(:feries AS VARCHAR(32000))) > 0, 1, 0) AS FERIE
FROM JOURS J CROSS JOIN COPIES C
UNION ALL SELECT NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0
