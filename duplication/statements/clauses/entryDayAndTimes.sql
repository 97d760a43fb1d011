-- What an entry E of the destination is met by: its day R after the
-- destination start :dstdebut, that day within the period (J), and its start
-- and end moved back by R days (WB, WE), so that they compare with a copy's
-- without the copy being computed.
DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) AS R,
MOD(DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE))
    + CAST(:periode AS INTEGER), CAST(:periode AS INTEGER)) AS J,
DATEADD(-DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) DAY TO E.PLAN_DEBUT) AS WB,
DATEADD(-DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) DAY TO E.PLAN_FIN) AS WE
