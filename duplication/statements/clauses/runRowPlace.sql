-- Where a run's entries stand as it made them, written once: the local
-- centre's, within the run's destination span. The caller bounds the
-- identifiers (the run's own, or one of its ranges), read through the
-- primary key: neither the centre's index nor the start date's, which would
-- read every entry of the span, deleted or not.
PLAN_CREATION_IDCTR + 0 = :local
  AND PLAN_DEBUT + 0 >= :debut AND PLAN_DEBUT + 0 < :fin
