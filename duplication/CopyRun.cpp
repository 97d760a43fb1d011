#include "CopyRun.h"

#include "Connection.h"
#include "Query.h"
#include "Transaction.h"

namespace duplication {

void activateContext(db::Connection& connection, db::Transaction& transaction, db::Query& query,
                     const std::string& localCentre)
{
    if (!connection.connected())
        return;
    if (!transaction.active())
        transaction.start();
    // The centre is bound, never pasted into the SQL text.
    query.setSQL("EXECUTE PROCEDURE CONTEXT_ACTIVATION(0,:centre,'OUTILS');");
    query.prepare();
    query.paramByName("centre").setAsString(localCentre);
    query.execQuery();
    query.close();
    query.freeHandle();
}

void runDuplication(db::Transaction& transaction, db::Query& query, const CopyRequest& request)
{
    query.setSQL("execute procedure plg_dupliquer_semaine(:centre,:date1,:nbsem,:date2,:nbcop)");
    query.prepare();
    query.paramByName("centre").setAsString(request.centre);
    query.paramByName("date1").setAsDate(request.sourceStart);
    query.paramByName("date2").setAsDate(request.destinationStart);
    query.paramByName("nbsem").setAsInteger(request.weeks);
    query.paramByName("nbcop").setAsInteger(request.copies);
    query.execQuery();
    query.close();
    query.freeHandle();
    if (transaction.active())
        transaction.commit();
}

}  // namespace duplication
