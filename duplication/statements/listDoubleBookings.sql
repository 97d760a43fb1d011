-- Up to 50 of the double-booked copies among copies :kpremier to :kdernier,
-- in the order of their start, each with the first entry it meets (its
-- start, end and centre, picked together as one text and read back); the
-- copies already there are left out, as the count leaves them out.
SELECT FIRST 50 EMP, CDEBUT, CFIN,
       CAST(SUBSTRING(ENTREE FROM 1 FOR 24) AS TIMESTAMP) AS EDEBUT,
       CAST(SUBSTRING(ENTREE FROM 25 FOR 24) AS TIMESTAMP) AS EFIN,
       CAST(NULLIF(SUBSTRING(ENTREE FROM 49), '') AS INTEGER) AS ECENTRE
FROM (SELECT MAX(EMP) AS EMP, MAX(DATEADD(R DAY TO CB)) AS CDEBUT, MAX(DATEADD(R DAY TO CE)) AS CFIN,
             MIN(IIF(MEETS = 1, CAST(EDEBUT AS VARCHAR(24)) || CAST(EFIN AS VARCHAR(24))
                                || COALESCE(CAST(ECENTRE AS VARCHAR(11)), ''), NULL)) AS ENTREE,
             MAX(SAME) AS THERE
      FROM (
/* copiesMeetingEntries.sql */
      ) PAIRS
      WHERE (SAME = 1 OR MEETS = 1) AND K BETWEEN :kpremier AND :kdernier
      GROUP BY COPIE)
WHERE THERE = 0 AND ENTREE IS NOT NULL
ORDER BY CDEBUT, EMP
