#pragma once

#include "duplication/CopyRecord.h"
#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"

#include <optional>

// An undo's work once the local centre's turn is taken, in its own
// transaction. A run of the journal is undone whole by the tool's undo
// procedure, which the workstation calls with its number; without the
// journal the workstation sends the same steps itself: the run as the
// journal says it now (another workstation may
// have undone it just before; a run made before a restore is refused), or
// as this session made it when it has no journal row; the tool's context
// declared; the run's rows still as it made them marked deleted, those
// changed since kept and counted; the entries a replacing run marked deleted
// and still as it left them brought back, those changed since kept and
// counted; the journal row said undone. Throws
// AlreadyUndone or MadeBeforeRestore, having changed nothing. Does not
// commit.
struct UndoWork {
    UndoResult counted;
    // The run undone, and the undo's own transaction: a lost commit is
    // settled by them.
    duplication::CopyRecord record;
    std::int64_t transaction = 0;
};
UndoWork undoRun(db::Transaction& transaction, const std::optional<duplication::CopyRecord>& known,
                 std::int64_t journalId, const duplication::RunAuthor& author);
