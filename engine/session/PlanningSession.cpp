/*
 * Runs each database job of the session in one transaction, with a common treatment of failure. A
 * job passes its work to inRunTransaction(); the work opens its transaction through beginRun(),
 * and what it throws comes out as a stop, a cut link or the error itself. Copies and undos also
 * wait for their turn and end in commitRun(); when the outcome of that commit is unknown, they
 * hand the run to the settlement, which resolveLostCommit() asks later. prepare() comes before the
 * jobs, since it sets the journal status and the local centre they rely on.
 */
#include "engine/session/PlanningSession.h"

#include "db/Connection.h"
#include "engine/session/CopyWork.h"
#include "engine/session/DatabasePreparation.h"
#include "db/Errors.h"
#include "duplication/ScriptRunner.h"
#include "db/Transaction.h"
#include "engine/session/TurnWait.h"
#include "engine/session/UndoWork.h"

// The settlement keeps references to link_, job_ and limits_, which are therefore declared before
// it. Its callback drops the Preparation: a failed connection throws out of it, while an error in
// preparing stays in that dropped result.
PlanningSession::PlanningSession(SessionLimits limits)
    : limits_(limits), job_(link_), procedureScript_(std::make_unique<duplication::ScriptRunner>(
                                        link_.transaction(), duplication::procedureScript())),
      settlement_(link_, job_, limits_, [this] { reconnectIfLost(limits_.settlingConnectSeconds); })
{
}

// Defined here, where ScriptRunner is complete, as the unique_ptr must be able to delete it.
PlanningSession::~PlanningSession() = default;

bool PlanningSession::connected() const
{
    return link_.connected();
}

void PlanningSession::open(const ConnectionSettings& settings)
{
    link_.open(settings, limits_.connectSeconds);
}

bool PlanningSession::close() noexcept
{
    return link_.close();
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
    if (!link_.connected())
        return found;
    try {
        prepareDatabase(link_.transaction(), *procedureScript_, journalWanted_, found, journal_);
    } catch (const InstallationIncomplete& incomplete) {
        // The link still works, so no failure is noted on it; the lack is returned as a result.
        found.lack = incomplete.lack;
    } catch (const std::exception& error) {
        link_.noteFailure(error);
        found.error = error.what();
    }
    if (found.localCentreFound)
        localCentre_ = found.localCentre;
    return found;
}

std::optional<Preparation> PlanningSession::reconnectIfLost(int timeoutSeconds)
{
    if (!link_.lost() && link_.connected())
        return std::nullopt;
    link_.reopen(timeoutSeconds > 0 ? timeoutSeconds : limits_.connectSeconds);
    return prepare();
}

db::TransactionScope PlanningSession::beginRun(const db::TransactionOptions& options)
{
    try {
        return db::TransactionScope(link_.transaction(), options);
    } catch (const db::ServerError& error) {
        link_.noteFailure(error);
        if (error.connectionLost())
            throw ConnectionFoundGone(error.what());
        throw;
    }
}

// Every job's work fails the same way: its transaction rolled back (by its
// scope), a dead link dropped, a cut link or a stop said as such.
template <typename Work>
auto PlanningSession::inRunTransaction(Work&& work)
{
    try {
        job_.throwIfStopped();
        return work();
    } catch (const CommitOutcomeUnknown&) {
        // commitRun() has already noted the failure. The handler below could turn it into
        // ServerNotAnswering or StoppedByUser, and the caller would no longer know that there is a
        // commit to settle.
        throw;
    } catch (const std::exception& error) {
        link_.noteFailure(error);
        // A cut wins over a stop: when both came, the caller learns that the server did not
        // answer.
        if (job_.wasCut()) {
            link_.setLost();
            throw ServerNotAnswering();
        }
        if (!link_.lost())
            link_.freshenMonitoring();
        if (job_.stopRequested())
            throw StoppedByUser();
        throw;
    }
}

void PlanningSession::commitRun(db::TransactionScope& run)
{
    if (notify_)
        notify_(SessionNotice::Committing);
    try {
        run.commit();
    } catch (const db::ServerError& error) {
        // Tested before the stop: with the link gone, a stop proves nothing about the commit,
        // which the server may have made.
        if (job_.wasCut() || error.connectionLost()) {
            link_.noteFailure(error);
            if (job_.wasCut())
                link_.setLost();
            throw CommitOutcomeUnknown(error.what());
        }
        // "Arrêter" reached the commit (its triggers): rolled back.
        if (error.cancelled() || job_.stopRequested())
            throw StoppedByUser();
        throw;
    }
    link_.freshenMonitoring();
}

duplication::CopyPreview PlanningSession::countCopy(const duplication::CopyRequest& request,
                                                    const std::string& localCentre, const std::string& holidays)
{
    return inRunTransaction([&] {
        // Nothing stays open while the question waits.
        db::TransactionScope counting = beginRun(db::TransactionOptions::readOnly());
        try {
            duplication::CopyPreview preview =
                duplication::previewCopy(link_.transaction(), request, localCentre, holidays);
            preview.withoutTurns = journal_.state == JournalStatus::State::Unavailable;
            counting.commit();
            return preview;
        } catch (const db::ServerError& error) {
            // Counting changes nothing: lost there, it can be done again.
            if (error.connectionLost()) {
                link_.noteFailure(error);
                throw ConnectionFoundGone(error.what());
            }
            throw;
        }
    });
}

RunMade PlanningSession::makeCopy(const duplication::CopyRequest& request, const std::string& localCentre,
                                  const duplication::CopyChoices& choices)
{
    CopyWork work;
    inRunTransaction([&] {
        db::TransactionScope run = beginRun(db::TransactionOptions::noWait());
        // From before it reads what is already there until its commit.
        waitForTurn();
        work = makeCopies(link_.transaction(), {request, localCentre, choices, journal_.available(), author_}, job_);
        // Taken before the commit, while the link is up: if the answer is lost, the settlement
        // needs this number to end the attachment from a new connection.
        const long long attachment = link_.attachmentId();
        // The time spent waiting for the commit's answer counts against the settlement's limit:
        // were it 60 seconds and the link lost after 20, 40 would remain.
        const auto sentAt = std::chrono::steady_clock::now();
        try {
            commitRun(run);
        } catch (const CommitOutcomeUnknown&) {
            settlement_.expect(LostCommitSettlement::Work::Copy, work.record, work.record.transaction, attachment,
                               sentAt);
            throw;
        }
        return true;
    });
    return {work.result, work.record};
}

void PlanningSession::waitForTurn()
{
    // Without an available journal no turn is taken, and the run goes straight on to its work.
    if (journal_.available())
        ::waitForTurn(link_.transaction(), author_.workstation, limits_.turn, notify_, job_);
}

LostCommitSettlement::Settled PlanningSession::resolveLostCommit()
{
    return settlement_.settle();
}

UndoResult PlanningSession::undo(const duplication::CopyRecord& run)
{
    return undo(run, run.journalId);
}

UndoResult PlanningSession::undoJournalRun(std::int64_t id)
{
    return undo(std::nullopt, id);
}

// Both public undos end here. A run of this session comes with its record, and with a journalId of
// 0 if it has no journal row; a journal run comes by its number alone.
UndoResult PlanningSession::undo(const std::optional<duplication::CopyRecord>& known, std::int64_t journalId)
{
    return inRunTransaction([&] {
        db::TransactionScope run = beginRun(db::TransactionOptions::noWait());
        waitForTurn();
        const UndoWork work = undoRun(link_.transaction(), known, journalId, author_);
        const long long attachment = link_.attachmentId();
        const auto sentAt = std::chrono::steady_clock::now();
        try {
            commitRun(run);
        } catch (const CommitOutcomeUnknown&) {
            // The record names the copy's transaction, so the undo's own number is passed beside
            // it: that is the one the settlement must see ended.
            settlement_.expect(LostCommitSettlement::Work::Undo, work.record, work.transaction, attachment, sentAt);
            throw;
        }
        return work.counted;
    });
}

History PlanningSession::readHistory(int limit)
{
    History history;
    history.journal = journal_;
    if (!journal_.available())
        return history;
    inRunTransaction([&] {
        db::TransactionScope reading = beginRun(db::TransactionOptions::readOnly());
        // The centre is the one prepare() last found, not a parameter as it is for copies.
        history.entries = duplication::readJournal(link_.transaction(), localCentre_, limit);
        reading.commit();
        return true;
    });
    return history;
}

std::int64_t PlanningSession::readStillAsMade(std::int64_t journalId)
{
    std::int64_t still = 0;
    inRunTransaction([&] {
        db::TransactionScope reading = beginRun(db::TransactionOptions::readOnly());
        still = duplication::countStillAsMade(link_.transaction(), journalId);
        reading.commit();
        return true;
    });
    return still;
}
