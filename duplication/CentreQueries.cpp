#include "CentreQueries.h"

#include "Query.h"

namespace duplication {

NoLocalCentreError::NoLocalCentreError()
    : std::runtime_error(
          "Aucun centre local : la valeur courante du générateur IDGENERIQUE n'appartient à la plage d'aucun centre.")
{
}

std::string findLocalCentre(db::Query& query)
{
    query.setSQL("SELECT FIRST 1 CTR_ID FROM CENTRE WHERE GEN_ID(IDGENERIQUE,0) BETWEEN CTR_GENERATOR AND "
                 "CTR_GENERATOR+99999999");
    query.execQuery();
    std::string centre = query.fieldAsString(0);
    query.close();
    return centre;
}

void listSourceCentres(db::Query& query, const std::string& localCentre,
                       const std::function<void(const std::string&)>& add)
{
    if (localCentre.empty())
        throw NoLocalCentreError();
    query.setSQL("SELECT CTR_ID FROM CENTRE WHERE CTR_GENERATOR > 1 AND CTR_ID <> :centre ORDER BY 1");
    query.prepare();
    query.paramByName("centre").setAsString(localCentre);
    query.execQuery();
    while (!query.eof()) {
        add(query.fieldAsString(0));
        query.next();
    }
    query.close();
}

}  // namespace duplication
