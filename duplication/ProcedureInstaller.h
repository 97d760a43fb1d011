#pragma once

#include <string>

namespace db {
class Transaction;
}

namespace duplication {

class ScriptRunner;

// Whether the database holds the procedure as that script defines it; runs
// in the transaction, active.
bool duplicationProcedureInPlace(db::Transaction& transaction, ScriptRunner& script);

// Makes the database hold the duplication procedure exactly as the script
// defines it, in a transaction that waits for locks (a bounded time),
// committed at once; no transaction is left running. A server older than Firebird 3.0 is refused
// before anything is sent. When the stored source is already the script's,
// nothing is changed. When another attachment installs it at the same moment,
// the loser rolls back, waits a moment and tries again (within about five
// seconds), checking the stored source first. Any failure rolls back. True
// when this attachment installed it (absent or of another source).
bool installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script);

// The procedure's source as the server stores it: the text after the AS that
// ends its header. Empty when the statement has none.
std::string procedureSource(const std::string& createStatement);

// True when the stored source of PLG_DUPLIQUER_SEMAINE is this text, line
// endings and surrounding blanks aside. Runs in the transaction, active.
bool storedSourceIs(db::Transaction& transaction, const std::string& source);
// The same comparison of two sources.
bool sameSource(const std::string& stored, const std::string& source);

// True when the database holds PLG_DUPLIQUER_SEMAINE, whatever its source.
bool duplicationProcedureExists(db::Transaction& transaction);

}  // namespace duplication
