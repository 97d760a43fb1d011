#pragma once

#include "engine/model/SessionResults.h"

namespace db {
class Transaction;
}
namespace duplication {
class ScriptRunner;
}

// What start-up does in the database: installs the duplication procedure
// and, when wanted, the journal of runs (a journal the database refuses is
// said unavailable, and copies go on without it), then finds the local
// centre and the source centres in a transaction of their own, committed at
// once. Fills `found` as it goes, and `journal` once the journal is known,
// and throws what stops it; no transaction is left running either way.
void prepareDatabase(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                     Preparation& found, JournalStatus& journal);
