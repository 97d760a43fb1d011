/*
 * Takes one database connection and one reusable transaction through start-up, copy and undo. A
 * copy spans two calls: beginCopy() leaves its transaction open with pendingRequest_ set, and
 * finishCopy() goes on in it or abandonCopy() rolls it back. Copy and undo statements run inside
 * inRunTransaction(), which rolls back when they throw, and commitRun() then makes their work
 * permanent. A committed copy leaves its record in lastCopy_ for one undo. A lost connection sets
 * lost_, which reconnectIfLost() acts on.
 */
#include "PlanningSession.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "FbError.h"
#include "ProcedureInstaller.h"
#include "Query.h"
#include "ScriptRunner.h"
#include "Transaction.h"

#include <chrono>

// Members are initialised in declaration order, so connection_ is set before transaction_
// dereferences it, and both before query_ does.
PlanningSession::PlanningSession()
    : connection_(std::make_unique<db::Connection>()),
      transaction_(std::make_unique<db::Transaction>(*connection_)),
      query_(std::make_unique<db::Query>(*connection_, *transaction_)),
      procedureScript_(std::make_unique<duplication::ScriptRunner>(*transaction_, duplication::procedureScript()))
{
    // Starting values only: open() replaces both before it connects.
    connection_->setDBName("127.0.0.1/3050:Q7_Gestion");
    connection_->setDBParams({"user_name=SYSDBA", "lc_ctype=ISO8859_1"});
}

PlanningSession::~PlanningSession()
{
    // The script and query go before the transaction and connection they use.
    procedureScript_.reset();
    query_.reset();
    transaction_.reset();
    connection_.reset();
}

bool PlanningSession::connected() const
{
    return connection_->connected();
}

void PlanningSession::open(const ConnectionSettings& settings)
{
    if (connection_->connected())
        return;
    // Kept before the attempt, so that reconnectIfLost() can retry with them after a failure.
    // Settings passed while connected never get here.
    settings_ = settings;
    connection_->setDBName(settings.connectionString());
    // A server that accepts the connection but never answers is given up on.
    connection_->setDBParams({"user_name=SYSDBA", "password=" + settings.password, "lc_ctype=ISO8859_1",
                              "connect_timeout=" + std::to_string(kConnectTimeoutSeconds)});
    // The steady clock is unaffected by changes of the system time. A rejection after 2 seconds is
    // passed on as it came; one after 15 or more gains the line about the time limit and keeps its
    // codes.
    const auto start = std::chrono::steady_clock::now();
    try {
        connection_->open();
    } catch (const db::FbError& error) {
        // The client says only that the connection was rejected.
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(kConnectTimeoutSeconds))
            throw db::FbError(std::string(error.what()) + "\nLe serveur n'a pas répondu en " +
                                  std::to_string(kConnectTimeoutSeconds) + " secondes.",
                              error.codes());
        throw;
    }
    // Cleared only once connected: after a failed attempt a lost session still counts as lost.
    lost_ = false;
}

bool PlanningSession::close() noexcept
{
    if (!connection_->connected())
        return true;
    try {
        // A run still open is never made half permanent.
        if (pendingRequest_)
            abandonCopy();
        if (transaction_->active())
            transaction_->commit();
        connection_->close();
    } catch (...) {
        // Nothing is reported at close.
    }
    // Asked of the connection itself, since an exception dropped above does not tell whether it
    // closed.
    return !connection_->connected();
}

Preparation PlanningSession::prepare()
{
    Preparation found;
    if (!connection_->connected())
        return found;
    try {
        duplication::installDuplicationProcedure(*transaction_, *procedureScript_, *query_);
        // The centre queries run in their own transaction, committed at once.
        transaction_->setParams(db::kNoWaitSet);
        transaction_->start();
        found.localCentre = duplication::findLocalCentre(*query_);
        // Set before the listing, so that an error there still leaves the local centre usable,
        // even an empty one.
        found.localCentreFound = true;
        duplication::listSourceCentres(*query_, found.localCentre,
                                       [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
        transaction_->commit();
    } catch (const std::exception& error) {
        // Rolled back first, because noteFailure() may close the connection the transaction runs
        // on.
        rollbackQuietly();
        noteFailure(error);
        found.error = error.what();
    }
    return found;
}

std::optional<Preparation> PlanningSession::reconnectIfLost()
{
    // A closed connection is treated like a lost one, so this also connects after a failed open().
    if (!lost_ && connection_->connected())
        return std::nullopt;
    // open() returns at once on a connection that still counts as connected, so it is closed
    // first.
    close();
    open(settings_);
    return prepare();
}

void PlanningSession::startRunTransaction()
{
    transaction_->setParams(db::kNoWaitSet);
    transaction_->start();
}

// Runs one step of a run or undo. On success the transaction stays open for the caller to continue
// or commit; on an exception the whole run is rolled back and forgotten, not just this step.
template <typename Work>
auto PlanningSession::inRunTransaction(Work&& work)
{
    try {
        // Catches a stop that came between two steps, such as while the user was answering.
        throwIfStopped();
        return work();
    } catch (const std::exception& error) {
        rollbackQuietly();
        pendingRequest_.reset();
        noteFailure(error);
        // Reads and clears the flag in one operation, so that the next run does not begin stopped.
        // Whatever error ended the work, usually that of the cancelled statement, is then reported
        // as StoppedByUser.
        if (stopRequested_.exchange(false)) {
            connection_->clearCancellation();
            throw StoppedByUser();
        }
        throw;
    }
}

duplication::CopyPreview PlanningSession::beginCopy(const duplication::CopyRequest& request,
                                                     const std::string& localCentre)
{
    // Ends a run still awaiting its answer and clears an old stop request, which would otherwise
    // stop this run at its first check.
    abandonCopy();
    return inRunTransaction([&] {
        startRunTransaction();
        const duplication::CopyPreview preview = duplication::previewCopy(*query_, request, localCentre);
        // Set only after the preview succeeds, so that finishCopy() never runs a request whose
        // preview failed.
        pendingRequest_ = request;
        pendingLocalCentre_ = localCentre;
        return preview;
    });
}

std::int64_t PlanningSession::finishCopy()
{
    if (!pendingRequest_)
        throw std::logic_error("Aucune copie en cours");
    duplication::CopyRecord record = inRunTransaction([&] {
        duplication::activateContext(*query_, pendingLocalCentre_);
        throwIfStopped();
        // Read in the run, before its commit: the rows it writes carry it.
        duplication::CopyRecord written = duplication::recordOf(*query_, *pendingRequest_, pendingLocalCentre_);
        duplication::callDuplicationProcedure(*query_, *pendingRequest_);
        throwIfStopped();
        written.created = duplication::countRecordedRows(*query_, written);
        // The last look at the flag before the commit.
        throwIfStopped();
        return written;
    });
    commitRun();
    pendingRequest_.reset();
    // Replaced only after the commit, so a failed run leaves the previous copy available for undo.
    lastCopy_ = record;
    return record.created;
}

// Also called with no run pending; it then just releases the query and clears a leftover stop
// request.
void PlanningSession::abandonCopy() noexcept
{
    rollbackQuietly();
    pendingRequest_.reset();
    if (stopRequested_.exchange(false)) {
        try {
            connection_->clearCancellation();
        } catch (...) {
            // Gone with the connection.
        }
    }
}

UndoResult PlanningSession::undoLastCopy()
{
    if (!lastCopy_)
        throw std::logic_error("Aucune copie à annuler");
    abandonCopy();
    const std::int64_t deleted = inRunTransaction([&] {
        startRunTransaction();
        duplication::activateContext(*query_, lastCopy_->localCentre);
        return duplication::markRecordedRowsDeleted(*query_, *lastCopy_);
    });
    commitRun();
    // With 40 rows created and 37 marked deleted, 3 are reported as kept.
    const UndoResult result{deleted, lastCopy_->created - deleted};
    // Forgotten only after the commit: an undo that fails before this keeps the record and can be
    // tried again.
    lastCopy_.reset();
    return result;
}

void PlanningSession::commitRun()
{
    try {
        transaction_->commit();
    } catch (const db::FbError& error) {
        rollbackQuietly();
        pendingRequest_.reset();
        noteFailure(error);
        // The server may have committed before the link broke, so a lost connection is no proof of
        // failure. Other errors are passed on as they are.
        if (error.connectionLost())
            throw CommitOutcomeUnknown(error.what());
        throw;
    }
}

void PlanningSession::requestStop()
{
    // The flag goes first: when the cancelled statement throws in the session's thread,
    // inRunTransaction() must already find it set.
    stopRequested_ = true;
    connection_->cancelRunningStatement();
}

void PlanningSession::throwIfStopped()
{
    if (stopRequested_)
        throw StoppedByUser();
}

void PlanningSession::noteFailure(const std::exception& error) noexcept
{
    // Null for exceptions that are not database errors, StoppedByUser among them; these leave the
    // connection open.
    const auto* databaseError = dynamic_cast<const db::FbError*>(&error);
    if (!databaseError || !databaseError->connectionLost())
        return;
    // The attachment is dead: drop it, so that the next action connects anew.
    lost_ = true;
    try {
        connection_->close();
    } catch (...) {
        // Detaching from a dead server fails; the handle is released anyway.
    }
}

void PlanningSession::rollbackQuietly() noexcept
{
    try {
        query_->freeHandle();
        if (transaction_->active())
            transaction_->rollback();
    } catch (...) {
        // The connection may be gone; the server rolls back on its own then.
    }
}
