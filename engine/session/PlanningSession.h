#pragma once

#include "duplication/CopyPreview.h"
#include "duplication/CopyRecord.h"
#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"
#include "engine/model/WorkLimits.h"
#include "engine/session/LostCommitSettlement.h"
#include "engine/session/RunningJob.h"
#include "engine/session/SessionErrors.h"
#include "engine/session/SessionLink.h"
#include "engine/settings/ConnectionSettings.h"
#include "engine/settings/ToolConnection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace db {
class TransactionScope;
struct TransactionOptions;
}  // namespace db

namespace duplication {
class ScriptRunner;
}

// A run made: what it made, and how exactly to take it back.
struct RunMade {
    CopyResult result;
    duplication::CopyRecord record;
};

// The tool's work with the planning database: connect, prepare (install the
// duplication procedure, find the centres), count what a run will do, make
// it, undo a run, read the history, close. It coordinates the rooms that do
// each: the link (SessionLink), the preparation (prepareDatabase), the run's
// work (makeCopies), the undo's (undoRun), the turns (waitForTurn), the job
// as other threads reach it (RunningJob) and the settlement of a lost commit
// (LostCommitSettlement). It keeps no run between jobs: the caller says
// which run each job is for. It is used by one thread at a time; only its
// running job (runningJob()) is reached from another.
//
// Nothing stays open while the window waits: start-up work is committed as
// soon as it is done, and each run or undo is one transaction, committed on
// success and rolled back entirely on failure (db::TransactionScope).
class PlanningSession {
public:
    explicit PlanningSession(SessionLimits limits = {});
    ~PlanningSession();
    PlanningSession(const PlanningSession&) = delete;
    PlanningSession& operator=(const PlanningSession&) = delete;

    // Connects as the tool does (openToolConnection()), within the limits'
    // connectSeconds; throws on failure. Does nothing when already
    // connected. The password is kept for a reconnection, scrambled.
    void open(const ConnectionSettings& settings);
    // Commits an active transaction, then disconnects. Errors are dropped;
    // true when the connection is closed afterwards.
    bool close() noexcept;
    bool connected() const;

    // Whether the journal of runs is to be used (the settings may say no),
    // and who makes the runs; before prepare().
    void useJournal(bool wanted, duplication::RunAuthor author);
    // Where notices go; called on the session's thread.
    void setNotifier(std::function<void(SessionNotice)> notify);

    // Installs the procedure and, unless told not to, the journal (a journal
    // the database refuses is said unavailable), then finds the local centre
    // and the source centres. Does nothing without a connection.
    Preparation prepare();

    // After a lost connection: connects again with the last settings and
    // prepares again. Empty when the connection was not lost; throws when
    // connecting fails. timeoutSeconds 0: the limits' connectSeconds.
    std::optional<Preparation> reconnectIfLost(int timeoutSeconds = 0);

    // A run, in two steps around the user's answer. The first counts what the
    // run will do, in a read-only transaction that ends before the question;
    // the second, in the run's own transaction, takes the local centre's
    // turn, declares the tool's context, makes the copies, counts the rows
    // it created and commits. When the connection goes during the commit,
    // makeCopy() throws CommitOutcomeUnknown and keeps the run's record for
    // resolveLostCommit().
    duplication::CopyPreview countCopy(const duplication::CopyRequest& request, const std::string& localCentre,
                                       const std::string& holidays = std::string());
    RunMade makeCopy(const duplication::CopyRequest& request, const std::string& localCentre,
                     const duplication::CopyChoices& choices = {});

    // Finds out on a new connection whether the run whose commit went
    // unanswered was made: its journal row, or without a journal its rows,
    // say so once its transaction has ended. While the transaction is still
    // active the server may still be working on it: it is waited for within
    // the limit, then its attachment is ended, which rolls back what is not
    // yet committed, and the outcome read. A stop gives up.
    // The same for an undo whose commit went unanswered (its journal row
    // marked undone, or without a journal the run's rows no longer as made).
    LostCommitSettlement::Settled resolveLostCommit();

    // Marks deleted what that run of this session created and nobody
    // changed since, in one transaction with the tool's context declared;
    // through the journal when the run is in it.
    UndoResult undo(const duplication::CopyRecord& run);
    // The same for a run of the journal. Throws AlreadyUndone, or
    // MadeBeforeRestore, and does nothing, for a run it must not undo.
    UndoResult undoJournalRun(std::int64_t id);

    // The latest runs of the local centre, newest first, in a read-only
    // transaction.
    History readHistory(int limit);
    // How many entries of that run of the journal still stand as it made
    // them, for the one the history shows.
    std::int64_t readStillAsMade(std::int64_t journalId);

    // The job running, as other threads reach it; each job of the session's
    // thread begins with runningJob().begin(its number).
    RunningJob& runningJob() { return job_; }
    // Throws StoppedByUser when the running job was asked to stop.
    void throwIfStopped() { job_.throwIfStopped(); }

private:
    template <typename Work>
    auto inRunTransaction(Work&& work);
    // The run's transaction; a connection found gone there is
    // ConnectionFoundGone: nothing was done yet.
    db::TransactionScope beginRun(const db::TransactionOptions& options);
    void commitRun(db::TransactionScope& run);
    void waitForTurn();
    UndoResult undo(const std::optional<duplication::CopyRecord>& known, std::int64_t journalId);

    SessionLimits limits_;
    SessionLink link_;
    RunningJob job_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;
    LostCommitSettlement settlement_;

    std::string localCentre_;
    bool journalWanted_ = false;
    duplication::RunAuthor author_;
    JournalStatus journal_;
    std::function<void(SessionNotice)> notify_;
};
