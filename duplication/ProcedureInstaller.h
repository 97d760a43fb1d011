#pragma once

namespace db {
class Transaction;
}

namespace duplication {

class ScriptRunner;

// Creates or replaces the duplication procedure in a transaction with the
// wait set, committed at once, then leaves a no-wait transaction running.
void installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script);

}  // namespace duplication
