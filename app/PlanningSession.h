#pragma once

#include "ConnectionSettings.h"
#include "CopyRecord.h"
#include "CopyRun.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Connection;
class Transaction;
class Query;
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

// The user stopped the work; everything it did was rolled back.
class StoppedByUser : public std::runtime_error {
public:
    StoppedByUser() : std::runtime_error("Arrêté") {}
};

struct UndoResult {
    std::int64_t deleted = 0;
    std::int64_t kept = 0;  // changed since the run, left as they are
};

// The tool's work with the planning database, without any widget: connect,
// prepare (install the duplication procedure, find the centres), copy, undo
// the last copy, close. It owns the one connection, its transaction, the query
// and the procedure's script, and is used by one thread at a time; only
// requestStop() may come from another.
//
// Nothing stays open while the window waits: start-up work is committed as
// soon as it is done, and each run or undo is one transaction, committed on
// success and rolled back entirely on failure. When the connection is lost,
// the next action reconnects with the same settings and prepares again first.
class PlanningSession {
public:
    static constexpr int kConnectTimeoutSeconds = 15;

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

    // A run, in two steps around the user's answer. The first starts the run's
    // transaction and counts what the run will do; the second declares the
    // tool's context, calls the procedure, counts the rows it created and
    // commits. abandonCopy() rolls the run back instead.
    duplication::CopyPreview beginCopy(const duplication::CopyRequest& request, const std::string& localCentre);
    std::int64_t finishCopy();
    void abandonCopy() noexcept;

    // The last successful run of this session, until it is undone.
    bool canUndo() const { return lastCopy_.has_value(); }
    std::int64_t lastCopyCreated() const { return lastCopy_ ? lastCopy_->created : 0; }
    // Marks deleted what the last run created and nobody changed since, in one
    // transaction with the tool's context declared.
    UndoResult undoLastCopy();

    // Stops the work running in the session's thread, from any thread: the
    // running statement is cancelled and the work rolled back.
    void requestStop();

    const db::Connection& connection() const { return *connection_; }
    const db::Transaction& transaction() const { return *transaction_; }
    const db::Query& query() const { return *query_; }

private:
    template <typename Work>
    auto inRunTransaction(Work&& work);
    void startRunTransaction();
    void commitRun();
    void rollbackQuietly() noexcept;
    void noteFailure(const std::exception& error) noexcept;
    void throwIfStopped();

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> query_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;

    ConnectionSettings settings_;
    bool lost_ = false;
    std::atomic<bool> stopRequested_{false};
    std::optional<duplication::CopyRequest> pendingRequest_;
    std::string pendingLocalCentre_;
    std::optional<duplication::CopyRecord> lastCopy_;
};
