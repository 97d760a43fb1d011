#pragma once

#include "duplication/CopyRun.h"
#include "duplication/Journal.h"

#include <cstdint>

namespace db {
class Transaction;
}

namespace duplication {

// What the tool's copy procedure made, in the caller's transaction: the run
// whole, its turn, journal row and ranges included. Does not commit.
struct ProcedureRun {
    // The destination held otherwise than the question counted: nothing was
    // made; what stands there now of the local centre.
    bool destinationChanged = false;
    std::int64_t localEntriesNow = 0;
    std::int64_t journalId = 0;
    std::int64_t transaction = 0;
    std::int64_t created = 0;
    std::int64_t existingLeftOut = 0;
    std::int64_t holidaysLeftOut = 0;
    std::int64_t replaced = 0;
};
ProcedureRun copyThroughProcedure(db::Transaction& transaction, const CopyRequest& request, const CopyChoices& choices,
                                  const RunAuthor& author);

// What the tool's undo procedure did with a run of the journal. Done: its
// counts; otherwise nothing was changed and why is said.
struct ProcedureUndo {
    enum class Outcome {
        Done,
        NoSuchRun,
        AlreadyUndone,
        MadeBeforeRestore,
        RangesRewritten,
        RangesWiderThanMade,
        EntriesOlderThanRun,
        UndoneMeanwhile,
        EntriesNotTheRuns
    };
    Outcome outcome = Outcome::Done;
    std::int64_t transaction = 0;
    std::int64_t deleted = 0;
    std::int64_t kept = 0;
    std::int64_t deletedElsewhere = 0;
    std::int64_t restored = 0;
    std::int64_t restoreKept = 0;
};
ProcedureUndo undoThroughProcedure(db::Transaction& transaction, std::int64_t journalId, const RunAuthor& author);

// The site's context for the local centre, as a run declares it, through
// the tool's procedure: throws the server's error when it fails.
void tryContextThroughProcedure(db::Transaction& transaction);

}  // namespace duplication
