/*
 * Finds the centre whose range holds the current generator value, and lists the others through a
 * callback, one row at a time.
 */
#include "CentreQueries.h"

#include "Statement.h"

namespace duplication {

NoLocalCentreError::NoLocalCentreError()
    : std::runtime_error(
          "Aucun centre local : la valeur courante du générateur IDGENERIQUE n'appartient à la plage d'aucun centre.")
{
}

std::string findLocalCentre(db::Transaction& transaction)
{
    // GEN_ID with step 0 reads the generator without advancing it. A CTR_GENERATOR of 1 covers 1
    // to 100000000, both ends included.
    db::Statement local(transaction, "SELECT FIRST 1 CTR_ID FROM CENTRE WHERE GEN_ID(IDGENERIQUE,0) BETWEEN "
                                     "CTR_GENERATOR AND CTR_GENERATOR+99999999");
    return local.firstValue();
}

void listSourceCentres(db::Transaction& transaction, const std::string& localCentre,
                       const std::function<void(const std::string&)>& add)
{
    if (localCentre.empty())
        throw NoLocalCentreError();
    db::Statement others(transaction, "SELECT CTR_ID FROM CENTRE WHERE CTR_GENERATOR > 1 AND CTR_ID <> :centre ORDER BY 1");
    others.bind("centre", localCentre).execute();
    while (others.fetch())
        add(others.text(0));
}

}  // namespace duplication
