-- The live entries whose start lies in the copies' span (from :depuis
-- included to :jusque excluded), read through the start-date index, written
-- once: what replacing marks deleted are those of the local centre among
-- them (the caller adds the centre test).
PLAN_DEBUT >= :depuis AND PLAN_DEBUT < :jusque
  AND PLAN_SUPPRIME = 0
