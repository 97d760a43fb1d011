-- The local centre's turn through the tool's own procedure.
EXECUTE PROCEDURE PLG_DUPLICATION_TOUR_PRENDRE(:poste)
