-- The local centre's turn row, locked by the run's transaction until its
-- commit: a second workstation's run or undo cannot take it meanwhile.
-- Nothing of the planning is locked.
UPDATE OR INSERT INTO PLG_DUPLICATION_TOUR (TOUR_CENTRE, TOUR_MOMENT, TOUR_POSTE)
VALUES (:local, CURRENT_TIMESTAMP, :poste)
MATCHING (TOUR_CENTRE)
