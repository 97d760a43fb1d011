#pragma once

#include "ConnectionSettings.h"
#include "CopyPreview.h"
#include "CopyRecord.h"
#include "Journal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Connection;
class Transaction;
struct TransactionOptions;
}  // namespace db

namespace duplication {
class ScriptRunner;
}

// Whether the journal of runs can be used in the connected database.
struct JournalStatus {
    enum class State { Available, Unavailable, Disabled };
    State state = State::Disabled;
    // Why it is unavailable: the server's refusal to create it.
    std::string reason;

    bool available() const { return state == State::Available; }
};

// What start-up found out: the local centre and the other centres offered as
// sources, as far as it got. An error stops the steps where it occurred and
// leaves what was found before it.
struct Preparation {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    std::string localCentre;
    std::vector<std::string> sourceCentres;
    JournalStatus journal;
    std::string error;  // empty when every step succeeded

    bool succeeded() const { return error.empty(); }
};

// The latest runs of the local centre, newest first, when the journal can be
// read.
struct History {
    JournalStatus journal;
    std::vector<duplication::JournalEntry> entries;
};

// Something the session says while a job goes on, from the job's thread.
enum class SessionNotice {
    WaitingForTurn,  // another workstation's run or undo holds the local centre's turn
    TurnTaken,
};

// The connection went while the commit was on its way: the work may or may
// not have been made permanent.
class CommitOutcomeUnknown : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connection was found gone before the work did anything: it can be made
// again on a new connection.
class ConnectionFoundGone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server stopped answering and the link to it was cut: the server rolls
// the work back when it notices.
class ServerNotAnswering : public std::runtime_error {
public:
    ServerNotAnswering() : std::runtime_error("Le serveur ne répond plus") {}
};

// The user stopped the work; everything it did was rolled back.
class StoppedByUser : public std::runtime_error {
public:
    StoppedByUser() : std::runtime_error("Arrêté") {}
};

// Another workstation's run or undo kept the local centre's turn longer than
// the tool waits: nothing was done.
class TurnNotFree : public std::runtime_error {
public:
    TurnNotFree() : std::runtime_error("Tour non libéré") {}
};

// The run was undone already, by whoever the entry names: nothing was done.
class AlreadyUndone : public std::runtime_error {
public:
    explicit AlreadyUndone(duplication::JournalEntry entry)
        : std::runtime_error("Copie déjà annulée"), entry(std::move(entry))
    {
    }
    duplication::JournalEntry entry;
};

// The run was made in the database a backup of this one was restored from:
// its transaction number may now name another transaction. Nothing was done.
class MadeBeforeRestore : public std::runtime_error {
public:
    explicit MadeBeforeRestore(duplication::JournalEntry entry)
        : std::runtime_error("Copie faite avant une restauration"), entry(std::move(entry))
    {
    }
    duplication::JournalEntry entry;
};

struct UndoResult {
    std::int64_t deleted = 0;
    std::int64_t kept = 0;              // changed since the run and still live, left as they are
    std::int64_t deletedElsewhere = 0;  // deleted since by someone else
};

// What a run made, and what it left out as asked, counted in the run's own
// transaction: copies that stood there already (those on holidays aside) and
// copies on holidays.
struct CopyResult {
    std::int64_t created = 0;
    std::int64_t existingLeftOut = 0;
    std::int64_t holidaysLeftOut = 0;
};

// What became of a run whose commit went unanswered, found out on a new
// connection.
struct LostCommit {
    enum class Verdict { Made, NotMade, Unknown };
    Verdict verdict = Verdict::Unknown;
    std::int64_t created = 0;
    // The run's number in the journal; 0 when it has none.
    std::int64_t journalId = 0;
    // The tool ended the lost attachment itself, its run still uncommitted
    // at the limit: the server rolled it back.
    bool attachmentEnded = false;
};

// The tool's work with the planning database: connect, prepare (install the
// duplication procedure, find the centres), copy, undo the last copy, close.
// It owns the one connection and its transaction, and is used by one thread
// at a time; only requestStop() and abortConnection() may come from another.
//
// Nothing stays open while the window waits: start-up work is committed as
// soon as it is done, and each run or undo is one transaction, committed on
// success and rolled back entirely on failure.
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
    long long attachmentId() const { return attachmentId_; }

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
    std::optional<Preparation> reconnectIfLost();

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

private:
    template <typename Work>
    auto inRunTransaction(Work&& work);
    // Takes the local centre's turn in the run's transaction, waiting while
    // another workstation holds it (kTurnLimit at most); nothing without a
    // journal.
    void waitForTurn();
    UndoResult undo(const std::optional<duplication::CopyRecord>& known, std::int64_t journalId);
    duplication::JournalEntry journalEntryOf(const duplication::CopyRecord& record, const duplication::CopyRequest& request,
                                             const duplication::CopyChoices& choices, const CopyResult& made) const;
    void startRunTransaction(const db::TransactionOptions& options);
    void commitRun();
    void freshenMonitoring() noexcept;
    void noteFailure(const std::exception& error) noexcept;
    bool stopRequested();

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;

    ConnectionSettings settings_;
    bool lost_ = false;
    std::string localCentre_;
    bool journalWanted_ = false;
    duplication::RunAuthor author_;
    JournalStatus journal_;
    std::function<void(SessionNotice)> notify_;
    std::optional<duplication::CopyRequest> pendingRequest_;
    std::string pendingLocalCentre_;
    std::optional<duplication::CopyRecord> lastCopy_;
    // The run whose commit went unanswered, and the attachment it ran on.
    std::optional<duplication::CopyRecord> unresolved_;
    long long unresolvedAttachment_ = 0;

    // The job running and the job a stop was asked for; a cancellation sent
    // to the server that no statement took is cleared before the next job.
    std::mutex jobGuard_;
    std::uint64_t runningJob_ = 0;
    std::uint64_t stoppedJob_ = 0;
    bool cancellationSent_ = false;
    std::atomic<bool> aborted_{false};
    std::atomic<long long> attachmentId_{0};
};
