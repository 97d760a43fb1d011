-- How the two sides of the question's join meet: on the role and the key,
-- pairs of role 0 only where the entry starts with the copy or overlaps it.
  ON W.ROLE = S.ROLE AND W.EMPK = S.EMPK AND W.J = S.J
WHERE S.ROLE <> 0
   OR (W.R >= S.T AND W.R - S.T < CAST(:periode AS INTEGER) * CAST(:nbcop AS INTEGER)
       AND (W.WB = S.CB OR (S.CB < W.WE AND W.WB < S.CE)))
) PAIRS
