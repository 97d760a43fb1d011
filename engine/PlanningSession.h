#pragma once

#include "ConnectionSettings.h"
#include "CopyRecord.h"
#include "CopyPreview.h"

#include <atomic>
#include <chrono>
#include <cstdint>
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

// What start-up found out: the local centre and the other centres offered as
// sources, as far as it got. An error stops the steps where it occurred and
// leaves what was found before it.
struct Preparation {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    std::string localCentre;
    std::vector<std::string> sourceCentres;
    std::string error;  // empty when every step succeeded

    bool succeeded() const { return error.empty(); }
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
    static constexpr int kConnectTimeoutSeconds = 15;
    // How administrators see the tool's attachments in MON$ATTACHMENTS.
    static constexpr const char* kProcessName = "duplication-semaine";

    PlanningSession();
    ~PlanningSession();
    PlanningSession(const PlanningSession&) = delete;
    PlanningSession& operator=(const PlanningSession&) = delete;

    // Connects as SYSDBA with ISO8859_1, giving up after the time limit; throws
    // on failure. Does nothing when already connected.
    void open(const ConnectionSettings& settings);
    // Commits an active transaction, then disconnects. Errors are dropped;
    // true when the connection is closed afterwards.
    bool close() noexcept;
    bool connected() const;

    // Installs the procedure, then finds the local centre and the source
    // centres. Does nothing without a connection.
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
    // unanswered was made: its rows carry its transaction. While the lost
    // attachment still shows, the server may still be working on it; it is
    // waited for within the limit. A stop gives up.
    LostCommit resolveLostCommit(std::chrono::seconds limit);

    // Marks deleted what the last successful run created and nobody changed
    // since, in one transaction with the tool's context declared.
    UndoResult undoLastCopy();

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
    void startRunTransaction(const db::TransactionOptions& options);
    void commitRun();
    void noteFailure(const std::exception& error) noexcept;
    bool stopRequested();

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;

    ConnectionSettings settings_;
    bool lost_ = false;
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
};
