#include "PlanningSession.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "Errors.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"
#include "Transaction.h"

#include <algorithm>
#include <chrono>
#include <thread>

PlanningSession::PlanningSession()
    : connection_(std::make_unique<db::Connection>()), transaction_(std::make_unique<db::Transaction>(*connection_)),
      procedureScript_(std::make_unique<duplication::ScriptRunner>(*transaction_, duplication::procedureScript()))
{
}

PlanningSession::~PlanningSession()
{
    // The script and transaction go before the connection they use.
    procedureScript_.reset();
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
    settings_ = settings;
    db::ConnectionOptions options;
    options.database = settings.server.connectionString();
    options.password = settings.password;
    // A server that accepts the connection but never answers is given up on.
    options.connectTimeoutSeconds = kConnectTimeoutSeconds;
    options.processName = kProcessName;
    const auto start = std::chrono::steady_clock::now();
    try {
        connection_->open(options);
    } catch (const db::ServerError& error) {
        // The client says only that the connection was rejected.
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(kConnectTimeoutSeconds))
            throw db::ServerError(std::string(error.what()) + "\nLe serveur n'a pas répondu en " +
                                      std::to_string(kConnectTimeoutSeconds) + " secondes.",
                                  error.codes());
        throw;
    }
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
    return !connection_->connected();
}

Preparation PlanningSession::prepare()
{
    Preparation found;
    if (!connection_->connected())
        return found;
    try {
        duplication::installDuplicationProcedure(*transaction_, *procedureScript_);
        // The centre queries run in their own transaction, committed at once.
        transaction_->start(db::TransactionOptions::noWait());
        found.localCentre = duplication::findLocalCentre(*transaction_);
        found.localCentreFound = true;
        duplication::listSourceCentres(*transaction_, found.localCentre,
                                       [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
        transaction_->commit();
    } catch (const std::exception& error) {
        transaction_->rollbackQuietly();
        noteFailure(error);
        found.error = error.what();
    }
    return found;
}

std::optional<Preparation> PlanningSession::reconnectIfLost()
{
    if (!lost_ && connection_->connected())
        return std::nullopt;
    close();
    open(settings_);
    return prepare();
}

void PlanningSession::startRunTransaction(const db::TransactionOptions& options)
{
    try {
        transaction_->start(options);
    } catch (const db::ServerError& error) {
        // The first exchange of the work: nothing was done yet.
        noteFailure(error);
        if (error.connectionLost())
            throw ConnectionFoundGone(error.what());
        throw;
    }
}

template <typename Work>
auto PlanningSession::inRunTransaction(Work&& work)
{
    try {
        throwIfStopped();
        return work();
    } catch (const std::exception& error) {
        transaction_->rollbackQuietly();
        noteFailure(error);
        if (aborted_) {
            lost_ = true;
            throw ServerNotAnswering();
        }
        if (stopRequested())
            throw StoppedByUser();
        throw;
    }
}

duplication::CopyPreview PlanningSession::beginCopy(const duplication::CopyRequest& request,
                                                     const std::string& localCentre, const std::string& holidays)
{
    abandonCopy();
    return inRunTransaction([&] {
        // Nothing stays open while the question waits.
        startRunTransaction(db::TransactionOptions::readOnly());
        try {
            const duplication::CopyPreview preview = duplication::previewCopy(*transaction_, request, localCentre, holidays);
            transaction_->commit();
            pendingRequest_ = request;
            pendingLocalCentre_ = localCentre;
            return preview;
        } catch (const db::ServerError& error) {
            // Counting changes nothing: lost there, it can be done again.
            if (error.connectionLost()) {
                noteFailure(error);
                throw ConnectionFoundGone(error.what());
            }
            throw;
        }
    });
}

CopyResult PlanningSession::finishCopy(const duplication::CopyChoices& choices)
{
    if (!pendingRequest_)
        throw std::logic_error("Aucune copie en cours");
    const duplication::CopyRequest request = *pendingRequest_;
    pendingRequest_.reset();
    std::int64_t planned = 0, onHolidays = 0;
    duplication::CopyRecord record = inRunTransaction([&] {
        startRunTransaction(db::TransactionOptions::noWait());
        duplication::activateContext(*transaction_, pendingLocalCentre_);
        throwIfStopped();
        // Read in the run, before its commit: the rows it writes carry it.
        duplication::CopyRecord written = duplication::recordOf(*transaction_, request, pendingLocalCentre_);
        // Leaving copies out is the tool's own statement; copying all, the
        // procedure's. What it leaves out is counted right before it, not
        // taken from the question: the source may have changed since.
        if (choices.any()) {
            planned = duplication::countSourceEntries(*transaction_, request) * std::max(0, request.copies);
            if (!choices.holidaysLeftOut.empty())
                onHolidays = duplication::countCopiesOnHolidays(*transaction_, request, choices.holidaysLeftOut);
            duplication::copyWithChoices(*transaction_, request, pendingLocalCentre_, choices);
        } else {
            duplication::callDuplicationProcedure(*transaction_, request);
        }
        throwIfStopped();
        duplication::finishRecord(*transaction_, written);
        throwIfStopped();
        return written;
    });
    const long long attachment = connection_->attachmentId();
    try {
        commitRun();
    } catch (const CommitOutcomeUnknown&) {
        unresolved_ = record;
        unresolvedAttachment_ = attachment;
        throw;
    }
    lastCopy_ = record;
    CopyResult made{record.created, 0, 0};
    if (choices.missingOnly) {
        made.holidaysLeftOut = onHolidays;
        made.existingLeftOut = std::max<std::int64_t>(0, planned - record.created - onHolidays);
    } else if (choices.any()) {
        made.holidaysLeftOut = std::max<std::int64_t>(0, planned - record.created);
    }
    return made;
}

void PlanningSession::abandonCopy() noexcept
{
    transaction_->rollbackQuietly();
    pendingRequest_.reset();
}

UndoResult PlanningSession::undoLastCopy()
{
    if (!lastCopy_)
        throw std::logic_error("Aucune copie à annuler");
    abandonCopy();
    UndoResult result = inRunTransaction([&] {
        startRunTransaction(db::TransactionOptions::noWait());
        duplication::activateContext(*transaction_, lastCopy_->localCentre);
        UndoResult counted;
        counted.kept = duplication::countChangedRows(*transaction_, *lastCopy_);
        counted.deleted = duplication::markRecordedRowsDeleted(*transaction_, *lastCopy_);
        return counted;
    });
    commitRun();
    result.deletedElsewhere = std::max<std::int64_t>(0, lastCopy_->created - result.deleted - result.kept);
    lastCopy_.reset();
    return result;
}

void PlanningSession::commitRun()
{
    try {
        transaction_->commit();
    } catch (const db::ServerError& error) {
        transaction_->rollbackQuietly();
        noteFailure(error);
        if (error.connectionLost())
            throw CommitOutcomeUnknown(error.what());
        throw;
    }
}

LostCommit PlanningSession::resolveLostCommit(std::chrono::seconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    while (unresolved_ && !stopRequested()) {
        try {
            reconnectIfLost();
            transaction_->start(db::TransactionOptions::readOnly());
            bool gone = false;
            while (!(gone = !duplication::attachmentAlive(*transaction_, unresolvedAttachment_)) &&
                   Clock::now() < deadline && !stopRequested()) {
                // Each transaction reads a fresh snapshot of the monitoring tables.
                transaction_->commit();
                pause();
                transaction_->start(db::TransactionOptions::readOnly());
            }
            if (gone) {
                const std::int64_t created = duplication::countRecordedRows(*transaction_, *unresolved_);
                transaction_->commit();
                LostCommit found{created > 0 ? LostCommit::Verdict::Made : LostCommit::Verdict::NotMade, created};
                if (created > 0) {
                    unresolved_->created = created;
                    lastCopy_ = unresolved_;
                }
                unresolved_.reset();
                return found;
            }
            transaction_->rollbackQuietly();
        } catch (const std::exception& error) {
            transaction_->rollbackQuietly();
            noteFailure(error);
        }
        if (Clock::now() >= deadline)
            break;
        pause();
    }
    unresolved_.reset();
    return {};
}

void PlanningSession::beginJob(std::uint64_t job)
{
    const std::lock_guard guard(jobGuard_);
    runningJob_ = job;
    aborted_ = false;
    if (cancellationSent_ && stoppedJob_ != job) {
        // Sent when nothing ran: it must not fall on this job's statements.
        try {
            connection_->clearCancellation();
        } catch (...) {
            // Gone with the connection.
        }
        cancellationSent_ = false;
    }
}

void PlanningSession::requestStop(std::uint64_t job)
{
    const std::lock_guard guard(jobGuard_);
    if (job != runningJob_ || stoppedJob_ == job)
        return;
    stoppedJob_ = job;
    cancellationSent_ = true;
    connection_->cancelRunningStatement();
}

void PlanningSession::abortConnection()
{
    aborted_ = true;
    connection_->abort();
}

bool PlanningSession::stopRequested()
{
    const std::lock_guard guard(jobGuard_);
    return stoppedJob_ == runningJob_ && runningJob_ != 0;
}

void PlanningSession::throwIfStopped()
{
    if (stopRequested())
        throw StoppedByUser();
}

void PlanningSession::noteFailure(const std::exception& error) noexcept
{
    const auto* databaseError = dynamic_cast<const db::ServerError*>(&error);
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
