-- A run through the tool's own procedure: everything it writes, it writes
-- with that procedure's rights.
EXECUTE PROCEDURE PLG_DUPLICATION_COPIER(:centre, :srcdebut, :nbsem, :dstdebut, :nbcop, :manquantes, :feries,
                                         :remplacer, :poste, :utilisateur, :version, :vues)
