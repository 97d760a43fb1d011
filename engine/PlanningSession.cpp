#include "PlanningSession.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "Errors.h"
#include "JournalInstaller.h"
#include "PasswordFile.h"
#include "ProcedureInstaller.h"
#include "RunTurn.h"
#include "ScriptRunner.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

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
    openToolConnection(*connection_, settings);
    attachmentId_ = connection_->attachmentId();
    // Kept for a reconnection, but never in plain.
    settings_ = settings;
    settings_.password = scrambleBytes(settings.password);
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
    attachmentId_ = connection_->attachmentId();
    return !connection_->connected();
}

void PlanningSession::useJournal(bool wanted, duplication::RunAuthor author)
{
    journalWanted_ = wanted;
    author_ = std::move(author);
}

void PlanningSession::setNotifier(std::function<void(SessionNotice)> notify)
{
    notify_ = std::move(notify);
}

Preparation PlanningSession::prepare()
{
    Preparation found;
    if (!connection_->connected())
        return found;
    try {
        duplication::installDuplicationProcedure(*transaction_, *procedureScript_);
        journal_ = {JournalStatus::State::Disabled, {}};
        if (journalWanted_) {
            try {
                duplication::installJournal(*transaction_);
                journal_ = {JournalStatus::State::Available, {}};
            } catch (const db::ServerError& refused) {
                // Copies go on without it.
                if (refused.connectionLost())
                    throw;
                transaction_->rollbackQuietly();
                journal_ = {JournalStatus::State::Unavailable, refused.what()};
            }
        }
        found.journal = journal_;
        // The centre queries run in their own transaction, committed at once.
        transaction_->start(db::TransactionOptions::noWait());
        found.localCentre = duplication::findLocalCentre(*transaction_);
        found.localCentreFound = true;
        localCentre_ = found.localCentre;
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
    ConnectionSettings again = settings_;
    again.password = scrambleBytes(settings_.password);
    try {
        openToolConnection(*connection_, again);
    } catch (...) {
        db::wipe(again.password);
        throw;
    }
    db::wipe(again.password);
    attachmentId_ = connection_->attachmentId();
    lost_ = false;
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
        if (!lost_)
            freshenMonitoring();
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
    CopyResult made;
    duplication::CopyRecord record = inRunTransaction([&] {
        startRunTransaction(db::TransactionOptions::noWait());
        // From before it reads what is already there until its commit.
        waitForTurn();
        duplication::activateContext(*transaction_, pendingLocalCentre_);
        throwIfStopped();
        // Read in the run, before its commit: the rows it writes carry it.
        duplication::CopyRecord written = duplication::recordOf(*transaction_, request, pendingLocalCentre_);
        // Drawn before the insert: a lost commit is known by it.
        if (journal_.available())
            written.journalId = duplication::drawJournalNumber(*transaction_);
        // Leaving copies out is the tool's own statement; copying all, the
        // procedure's. What it leaves out is counted right before it, not
        // taken from the question: the source may have changed since.
        std::int64_t planned = 0, onHolidays = 0;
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
        made.created = written.created;
        if (choices.missingOnly) {
            made.holidaysLeftOut = onHolidays;
            made.existingLeftOut = std::max<std::int64_t>(0, planned - written.created - onHolidays);
        } else if (choices.any()) {
            made.holidaysLeftOut = std::max<std::int64_t>(0, planned - written.created);
        }
        // In the run's own transaction: a run has its row if and only if it
        // was made.
        if (written.journalId != 0)
            duplication::writeJournalEntry(*transaction_, journalEntryOf(written, request, choices, made),
                                           written.ranges);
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
    // A run that made nothing leaves the undo to the one before.
    if (record.created > 0)
        lastCopy_ = record;
    return made;
}

duplication::JournalEntry PlanningSession::journalEntryOf(const duplication::CopyRecord& record,
                                                          const duplication::CopyRequest& request,
                                                          const duplication::CopyChoices& choices,
                                                          const CopyResult& made) const
{
    duplication::JournalEntry entry;
    entry.id = record.journalId;
    entry.author = author_;
    entry.localCentre = record.localCentre;
    entry.request = request;
    entry.kind = duplication::runKindOf(choices);
    entry.created = made.created;
    entry.existingLeftOut = made.existingLeftOut;
    entry.holidaysLeftOut = made.holidaysLeftOut;
    return entry;
}

void PlanningSession::waitForTurn()
{
    if (!journal_.available())
        return;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kTurnLimit;
    bool waited = false;
    while (!duplication::tryTakeTurn(*transaction_, localCentre_, author_.workstation)) {
        if (!waited && notify_)
            notify_(SessionNotice::WaitingForTurn);
        waited = true;
        if (Clock::now() >= deadline)
            throw TurnNotFree();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        throwIfStopped();
    }
    if (waited && notify_)
        notify_(SessionNotice::TurnTaken);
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
    return undo(lastCopy_, lastCopy_->journalId);
}

UndoResult PlanningSession::undoJournalRun(std::int64_t id)
{
    return undo(std::nullopt, id);
}

UndoResult PlanningSession::undo(const std::optional<duplication::CopyRecord>& known, std::int64_t journalId)
{
    abandonCopy();
    UndoResult result = inRunTransaction([&] {
        startRunTransaction(db::TransactionOptions::noWait());
        waitForTurn();
        duplication::CopyRecord record;
        if (journalId != 0) {
            // As the journal says now, once the turn is ours: another
            // workstation may have undone it just before.
            const std::optional<duplication::JournalEntry> entry =
                duplication::readJournalEntry(*transaction_, journalId);
            if (!entry)
                throw std::logic_error("Copie absente du journal");
            if (entry->undone())
                throw AlreadyUndone(*entry);
            if (!entry->sameDatabase)
                throw MadeBeforeRestore(*entry);
            record.localCentre = entry->localCentre;
            record.spanStart = entry->request.destinationStart;
            record.spanEnd = entry->request.destinationEnd();
            record.transaction = entry->transaction;
            record.created = entry->created;
            record.ranges = duplication::readMadeRanges(*transaction_, journalId);
            record.journalId = journalId;
        } else {
            record = *known;
        }
        duplication::activateContext(*transaction_, record.localCentre);
        UndoResult counted;
        counted.kept = duplication::countChangedRows(*transaction_, record);
        counted.deleted = duplication::markRecordedRowsDeleted(*transaction_, record);
        counted.deletedElsewhere = std::max<std::int64_t>(0, record.created - counted.deleted - counted.kept);
        if (journalId != 0 &&
            !duplication::markJournalUndone(*transaction_, journalId, author_,
                                            {counted.deleted, counted.kept, counted.deletedElsewhere}))
            throw std::logic_error("Copie annulée entre-temps");
        return counted;
    });
    commitRun();
    if (lastCopy_ && (lastCopy_->journalId == journalId || !journalId))
        lastCopy_.reset();
    return result;
}

History PlanningSession::readHistory(int limit)
{
    History history;
    history.journal = journal_;
    if (!journal_.available())
        return history;
    abandonCopy();
    inRunTransaction([&] {
        startRunTransaction(db::TransactionOptions::readOnly());
        history.entries = duplication::readJournal(*transaction_, localCentre_, limit);
        transaction_->commit();
        return true;
    });
    return history;
}

// The server's monitoring described the attachment while the work ran (its
// progress is read there), and would go on showing the ended transaction as
// open: a transaction of nothing, begun and ended, has it describe the
// attachment afresh when next asked.
void PlanningSession::freshenMonitoring() noexcept
{
    try {
        transaction_->start(db::TransactionOptions::readOnly());
        transaction_->commit();
    } catch (...) {
        // The work is ended either way; a connection lost now is found later.
        transaction_->rollbackQuietly();
    }
}

void PlanningSession::commitRun()
{
    try {
        transaction_->commit();
        freshenMonitoring();
    } catch (const db::ServerError& error) {
        transaction_->rollbackQuietly();
        noteFailure(error);
        if (aborted_) {
            lost_ = true;
            throw CommitOutcomeUnknown(error.what());
        }
        if (error.connectionLost())
            throw CommitOutcomeUnknown(error.what());
        freshenMonitoring();
        // "Arrêter" reached the commit (its triggers): rolled back.
        if (error.cancelled() || stopRequested())
            throw StoppedByUser();
        throw;
    }
}

LostCommit PlanningSession::resolveLostCommit(std::chrono::seconds limit)
{
    using Clock = std::chrono::steady_clock;
    // Once the lost attachment is ended, the server rolls its work back
    // within moments.
    constexpr auto kAfterEnding = std::chrono::seconds(10);
    auto deadline = Clock::now() + limit;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    bool ended = false;
    // A stop that came during the commit does not cut the finding out short.
    const bool stoppedBefore = stopRequested();
    while (unresolved_ && (stoppedBefore || !stopRequested())) {
        try {
            reconnectIfLost();
            // Each transaction reads a fresh snapshot of the monitoring
            // tables; the run's row or rows are read after it, as committed.
            transaction_->start(db::TransactionOptions::readOnly());
            const bool active = duplication::transactionActive(*transaction_, unresolved_->transaction);
            std::optional<duplication::JournalEntry> entry;
            std::int64_t created = 0;
            if (unresolved_->journalId != 0) {
                entry = duplication::readJournalEntry(*transaction_, unresolved_->journalId);
                created = entry ? entry->created : 0;
            } else if (!active) {
                created = duplication::countRecordedRows(*transaction_, *unresolved_);
            }
            transaction_->commit();
            const bool made = entry.has_value() || (unresolved_->journalId == 0 && created > 0);
            if (made || !active) {
                LostCommit found{made ? LostCommit::Verdict::Made : LostCommit::Verdict::NotMade, created,
                                 unresolved_->journalId, ended};
                if (made) {
                    unresolved_->created = created;
                    lastCopy_ = unresolved_;
                }
                unresolved_.reset();
                return found;
            }
            if (Clock::now() >= deadline && !ended) {
                // Still not committed at the limit: the server is made to
                // roll it back, and the outcome is then read as it stands.
                transaction_->start(db::TransactionOptions::noWait());
                duplication::endAttachment(*transaction_, unresolvedAttachment_);
                transaction_->commit();
                ended = true;
                deadline = Clock::now() + kAfterEnding;
                continue;
            }
        } catch (const std::exception& error) {
            transaction_->rollbackQuietly();
            noteFailure(error);
        }
        if (Clock::now() >= deadline)
            break;
        pause();
    }
    LostCommit unknown;
    unknown.journalId = unresolved_ ? unresolved_->journalId : 0;
    unresolved_.reset();
    return unknown;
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
    attachmentId_ = 0;
    try {
        connection_->close();
    } catch (...) {
        // Detaching from a dead server fails; the handle is released anyway.
    }
}
