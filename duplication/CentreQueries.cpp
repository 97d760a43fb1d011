#include "duplication/CentreQueries.h"

#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

NoLocalCentreError::NoLocalCentreError()
    : std::runtime_error(
          "Aucun centre local : la valeur courante du générateur IDGENERIQUE n'appartient à la plage d'aucun centre.")
{
}

std::string findLocalCentre(db::Transaction& transaction)
{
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
