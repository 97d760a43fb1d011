#pragma once

#include "duplication/CopyRecord.h"
#include "duplication/CopyRun.h"
#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"

class RunningJob;

// A run's work once the local centre's turn is taken, in the run's own
// transaction. Where the journal is kept, all of it is the tool's copy
// procedure's, which the workstation calls with the request and the
// choices: the context, the copies, the ranges of what it made and
// replaced, and the run's journal row (a run has its row if and only if it
// is made; its number, drawn inside, comes back before the commit, so that
// a lost commit is known by it). Without the journal the workstation sends
// the same steps itself: declares the tool's context, reads the
// transaction's number (the rows it writes carry it), makes the copies (the
// procedure for a plain run, the tool's own statement for one that leaves
// copies out, counting right before it what it leaves out: the source may
// have changed since the question) and reads back exactly the rows it made.
// Does not commit.
struct CopyWork {
    duplication::CopyRecord record;
    CopyResult result;
};

struct CopyOrder {
    const duplication::CopyRequest& request;
    const std::string& localCentre;
    const duplication::CopyChoices& choices;
    bool journal = false;  // the run gets a journal row
    const duplication::RunAuthor& author;
};

CopyWork makeCopies(db::Transaction& transaction, const CopyOrder& order, RunningJob& job);
