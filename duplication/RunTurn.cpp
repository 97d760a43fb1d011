#include "duplication/RunTurn.h"

#include "db/Errors.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

bool tryTakeTurn(db::Transaction& transaction, const std::string& workstation)
{
    try {
        // The tool's procedure takes the local centre's turn: the role may
        // not write the turns itself.
        db::Statement take(transaction, statements::callTurnProcedure());
        take.bind("poste", workstation).execute();
        return true;
    } catch (const db::ServerError& error) {
        // Held, or first made, by a transaction not yet ended.
        if (error.concurrentChange())
            return false;
        throw;
    }
}

}  // namespace duplication
