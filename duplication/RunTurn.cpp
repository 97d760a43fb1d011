#include "duplication/RunTurn.h"

#include "db/Errors.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

bool tryTakeTurn(db::Transaction& transaction, const std::string& localCentre, const std::string& workstation)
{
    try {
        db::Statement take(transaction, statements::takeTurn());
        take.bind("local", localCentre).bind("poste", workstation).execute();
        return true;
    } catch (const db::ServerError& error) {
        // Held, or first made, by a transaction not yet ended.
        if (error.concurrentChange())
            return false;
        throw;
    }
}

}  // namespace duplication
