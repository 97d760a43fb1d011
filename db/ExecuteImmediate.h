#pragma once

#include <string>

namespace db {

class Transaction;

// Sends one statement without parameters or result, as written, in the given
// (active) transaction.
void executeImmediate(Transaction& transaction, const std::string& utf8Sql);

}  // namespace db
