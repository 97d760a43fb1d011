-- The entries of one range of those a replacing run marked deleted that
-- someone changed since (brought back by hand, edited, or deleted again):
-- an undo leaves them as they are.
SELECT COUNT(*) AS CHANGED
FROM PLANNING
WHERE PLAN_ID BETWEEN :premier AND :dernier
  AND RDB$RECORD_VERSION <> :tra
