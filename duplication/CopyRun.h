#pragma once

#include "CalendarDate.h"

#include <cstdint>
#include <string>

namespace db {
class Connection;
class Transaction;
class Query;
}  // namespace db

namespace duplication {

// The five values of one copy run, as read from the window.
struct CopyRequest {
    std::string centre;  // as typed: the server converts it, or refuses it
    db::CalendarDate sourceStart;
    std::int32_t weeks = 1;
    db::CalendarDate destinationStart;
    std::int32_t copies = 1;
};

// Declares the tool's context for the local centre in the current transaction,
// starting one when none is active. Does nothing without a connection.
void activateContext(db::Connection& connection, db::Transaction& transaction, db::Query& query,
                     const std::string& localCentre);

// Calls the duplication procedure with the request, then commits. On failure
// the transaction is left active as it is.
void runDuplication(db::Transaction& transaction, db::Query& query, const CopyRequest& request);

}  // namespace duplication
