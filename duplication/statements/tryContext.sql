-- What a run does first, through the tool's own procedure.
EXECUTE PROCEDURE PLG_DUPLICATION_ESSAI_CONTEXTE
