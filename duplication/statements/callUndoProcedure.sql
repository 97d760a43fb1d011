-- An undo of a run of the journal through the tool's own procedure.
EXECUTE PROCEDURE PLG_DUPLICATION_ANNULER(:numero, :poste, :utilisateur)
