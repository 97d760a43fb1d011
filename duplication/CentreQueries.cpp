#include "duplication/CentreQueries.h"

#include "db/Errors.h"
#include "db/Statement.h"
#include "duplication/RunProcedures.h"
#include "duplication/Statements.h"

namespace duplication {

NoLocalCentreError::NoLocalCentreError()
    : std::runtime_error(
          "Aucun centre local : la valeur courante du générateur IDGENERIQUE n'appartient à la plage d'aucun centre.")
{
}

std::string findLocalCentre(db::Transaction& transaction)
{
    // Through the tool's procedure where it is installed: a workstation of
    // the tool's role may not read the generator itself (the right to read
    // it would let it move it).
    if (procedureExists(transaction, "PLG_DUPLICATION_CENTRE_LOCAL")) {
        try {
            db::Statement local(transaction, statements::readLocalCentre());
            return local.firstValue();
        } catch (const db::ServerError& error) {
            // Not this user's to run (a site without the journal): read directly.
            if (error.connectionLost() || error.cancelled())
                throw;
        }
    }
    db::Statement local(transaction, statements::findLocalCentre());
    return local.firstValue();
}

void listSourceCentres(db::Transaction& transaction, const std::string& localCentre,
                       const std::function<void(const std::string&)>& add)
{
    if (localCentre.empty())
        throw NoLocalCentreError();
    db::Statement others(transaction, statements::listSourceCentres());
    others.bind("centre", localCentre).execute();
    while (others.fetch())
        add(others.text(0));
}

}  // namespace duplication
