#pragma once

#include <string>

namespace db {
class Transaction;
}

namespace duplication {

// Takes the local centre's turn in the transaction, which keeps it until it
// ends: runs and undos of one local centre take turns through it, and
// nothing of the planning is locked. False, at once, while another
// transaction holds it; other failures throw.
bool tryTakeTurn(db::Transaction& transaction, const std::string& workstation);

}  // namespace duplication
