#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "duplication/CopyPreview.h"
#include "duplication/CopyRecord.h"
#include "engine/session/JobStops.h"
#include "duplication/Journal.h"
#include "engine/session/LostCommitSettlement.h"
#include "engine/session/SessionErrors.h"
#include "engine/session/SessionLink.h"
#include "engine/model/SessionResults.h"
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

// The tool's work with the planning database: connect, prepare (install the
// duplication procedure, find the centres), copy, undo a copy, read the
// history, close. It coordinates the rooms that do each: the link
// (SessionLink), the preparation (prepareDatabase), the run's work
// (makeCopies), the undo's (undoRun), the turns (waitForTurn), the stops
// (JobStops) and the settlement of a lost commit (LostCommitSettlement). It
// is used by one thread at a time; only requestStop(), abortConnection() and
// wakeWaitingCall() may come from another.
//
// Nothing stays open while the window waits: start-up work is committed as
// soon as it is done, and each run or undo is one transaction, committed on
// success and rolled back entirely on failure (db::TransactionScope).
class PlanningSession {
public:
    // How long a run or an undo waits for another workstation's turn.
    static constexpr std::chrono::seconds kTurnLimit{30};

    PlanningSession();
    ~PlanningSession();
    PlanningSession(const PlanningSession&) = delete;
    PlanningSession& operator=(const PlanningSession&) = delete;

    // Connects as the tool does (openToolConnection()); throws on failure.
    // Does nothing when already connected. The password is kept for a
    // reconnection, scrambled.
    void open(const ConnectionSettings& settings);
    // Commits an active transaction, then disconnects. Errors are dropped;
    // true when the connection is closed afterwards.
    bool close() noexcept;
    bool connected() const;
    // The server's number of the session's attachment, from any thread; 0
    // when not connected.
    long long attachmentId() const { return link_.attachmentId(); }
    // How long the call now on its way to the server has waited, from any
    // thread; none between calls.
    std::optional<std::chrono::milliseconds> callWaitingFor() const { return link_.callWaitingFor(); }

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
    // connecting fails.
    std::optional<Preparation> reconnectIfLost(int timeoutSeconds = kConnectTimeoutSeconds);
    // Settling a lost commit asks again rather than waiting long on a
    // server that does not answer.
    static constexpr int kSettlingConnectSeconds = 5;

    // A run, in two steps around the user's answer. The first counts what the
    // run will do, in a read-only transaction that ends before the question;
    // the second, in the run's own transaction, declares the tool's context,
    // calls the procedure, counts the rows it created and commits.
    // abandonCopy() forgets the run instead. When the connection goes during
    // the commit, finishCopy() throws CommitOutcomeUnknown and keeps the run's
    // record for resolveLostCommit().
    duplication::CopyPreview beginCopy(const duplication::CopyRequest& request, const std::string& localCentre,
                                       const std::string& holidays = std::string());
    CopyResult finishCopy(const duplication::CopyChoices& choices = {});
    void abandonCopy() noexcept;

    // Finds out on a new connection whether the run whose commit went
    // unanswered was made: its journal row, or without a journal its rows,
    // say so once its transaction has ended. While the transaction is still
    // active the server may still be working on it: it is waited for within
    // the limit, then its attachment is ended, which rolls back what is not
    // yet committed, and the outcome read. A stop gives up.
    // The same for an undo whose commit went unanswered (its journal row
    // marked undone, or without a journal the run's rows no longer as made).
    LostCommit resolveLostCommit(std::chrono::seconds limit);

    // Marks deleted what the last successful run of this session created and
    // nobody changed since, in one transaction with the tool's context
    // declared; through the journal when the run is in it.
    UndoResult undoLastCopy();
    // The same for a run of the journal. Throws AlreadyUndone, or
    // MadeBeforeRestore, and does nothing, for a run it must not undo.
    UndoResult undoJournalRun(std::int64_t id);
    // The journal's number of the last run of this session; 0 when none.
    std::int64_t lastCopyJournalId() const { return lastCopy_ ? lastCopy_->journalId : 0; }

    // The latest runs of the local centre, newest first, in a read-only
    // transaction.
    History readHistory(int limit);
    // How many entries of that run of the journal still stand as it made
    // them, for the one the history shows.
    std::int64_t readStillAsMade(std::int64_t journalId);

    // Throws StoppedByUser when the running job was asked to stop.
    void throwIfStopped();

    // Each job of the session's thread begins here; a stop names the job it
    // is meant for.
    void beginJob(std::uint64_t job);
    // Stops that job, from any thread, when it is the one running: the
    // running statement is cancelled and the work rolled back.
    void requestStop(std::uint64_t job);
    // Cuts the link to the server, from any thread: the running job fails
    // with ServerNotAnswering.
    void abortConnection();
    // From any thread: the call the job waits in, if any, looks at its link
    // again (after abortConnection(), one that was never told ends then).
    void wakeWaitingCall();

private:
    template <typename Work>
    auto inRunTransaction(Work&& work);
    // The run's transaction; a connection found gone there is
    // ConnectionFoundGone: nothing was done yet.
    db::TransactionScope beginRun(const db::TransactionOptions& options);
    void commitRun(db::TransactionScope& run);
    void waitForTurn();
    UndoResult undo(const std::optional<duplication::CopyRecord>& known, std::int64_t journalId);

    SessionLink link_;
    JobStops stops_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;
    LostCommitSettlement settlement_;

    std::string localCentre_;
    bool journalWanted_ = false;
    duplication::RunAuthor author_;
    JournalStatus journal_;
    std::function<void(SessionNotice)> notify_;
    std::optional<duplication::CopyRequest> pendingRequest_;
    std::string pendingLocalCentre_;
    std::optional<duplication::CopyRecord> lastCopy_;
};
