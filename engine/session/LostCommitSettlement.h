#pragma once

#include "duplication/CopyRecord.h"
#include "engine/model/SessionResults.h"
#include "engine/model/WorkLimits.h"

#include <chrono>
#include <functional>
#include <optional>

class RunningJob;
namespace db {
class Transaction;
}
class SessionLink;

// Finds out, on a new connection, whether a run or an undo whose commit went
// unanswered was made: the journal row (written by the run, marked undone by
// the undo), or without a journal the run's rows, say so once the work's
// transaction has ended. While that transaction is still active the server
// may still be working on it: it is waited for within the limit, then its
// attachment is ended, which rolls back what is not yet committed, and the
// outcome read; an attachment the server works for no longer (the commit
// never reached it) is ended as soon as an idle commit is believed. A stop gives up, unless it came during
// the commit itself.
class LostCommitSettlement {
public:
    // reconnect: connects again when the link is lost (and prepares).
    LostCommitSettlement(SessionLink& link, RunningJob& job, const SessionLimits& limits,
                         std::function<void()> reconnect);

    // The work whose commit went unanswered: a run (its transaction is the
    // record's), or the undo of that run in that transaction; and the
    // attachment it ran on.
    enum class Work { Copy, Undo };
    // sentAt: when its commit was sent; the limit runs from there.
    void expect(Work work, const duplication::CopyRecord& run, std::int64_t workTransaction, long long attachment,
                std::chrono::steady_clock::time_point sentAt);

    struct Settled {
        LostCommit found;
        // The run as made, its rows counted: the one an undo now takes back.
        std::optional<duplication::CopyRecord> made;
        // The run an undo made was this one (its journal number; 0 without).
        std::optional<std::int64_t> undone;
    };
    // Within the limits' lostCommit of the commit's sending.
    Settled settle();

private:
    SessionLink& link_;
    RunningJob& job_;
    const SessionLimits& limits_;
    std::function<void()> reconnect_;
    // What the work's rows or journal row say now; none while it is unknown.
    std::optional<LostCommit> verdictNow(db::Transaction& transaction, bool active);

    Work work_ = Work::Copy;
    std::optional<duplication::CopyRecord> unresolved_;
    std::int64_t workTransaction_ = 0;
    std::chrono::steady_clock::time_point sentAt_;
    long long attachment_ = 0;
};
