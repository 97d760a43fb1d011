/*
 * Runs the copy, undo and close workflow by pairing a job for the session worker with a callback
 * that takes its outcome. Jobs receive copies of what they need, while the callbacks update the
 * shared state: the local centre, the holiday calendar and the question and undoable run held in
 * runs_. A copy takes two steps, since confirmCopy() works from the question that previewCopy()
 * left in runs_. Once shutDown() sets closing_, new copies and undos are refused and most signals
 * are held back. The end of the session is announced once, by the closing job or by the deadline,
 * whichever comes first.
 */
#include "engine/CopyController.h"
#include "engine/CopyControllerJobs.h"

#include "engine/calls/CallThread.h"
#include "engine/control/Failures.h"
#include "engine/control/OnLiveConnection.h"
#include "engine/control/RequestCheck.h"
#include "engine/control/RunVerdict.h"
#include "engine/control/SessionWorker.h"
#include "engine/session/RunningJob.h"
#include "engine/watch/WorkWatch.h"

#include <QTimer>

#include <algorithm>

// The order of the members matters here: limits_ is set before worker_ and watch_ read it, and
// worker_ exists before watch_ takes its running job. The watch asks busy() through a callback, so
// it sees the current state and not the one at construction.
CopyController::CopyController(QStringList settingsFolders, const WorkLimits& limits, QObject* parent)
    : QObject(parent), settingsFolders_(std::move(settingsFolders)), limits_(limits),
      worker_(std::make_unique<SessionWorker>(limits_.session)),
      watch_(std::make_unique<WorkWatch>(
          worker_->runningJob(), [this] { return busy(); }, limits_.watch)),
      closeDeadline_(new QTimer(this))
{
    connect(watch_.get(), &WorkWatch::progressed, this, &CopyController::progressed);
    connect(watch_.get(), &WorkWatch::serverUndoing, this, &CopyController::serverUndoing);
    connect(watch_.get(), &WorkWatch::outcomeBeingChecked, this, &CopyController::outcomeBeingChecked);
    // A commit notice reaches the watch even while closing, because the commit still has to be
    // followed to its end. The other notices concern the turn and fall silent once closing:
    // WaitingForTurn gives true, and what remains gives false.
    worker_->onNotice([this](SessionNotice notice) {
        if (notice == SessionNotice::Committing)
            watch_->committing();
        else if (!closing_)
            emit waitingForTurn(notice == SessionNotice::WaitingForTurn);
    });
    // Whatever the server does, the session is said closed in time; the
    // program then ends without waiting for the work.
    closeDeadline_->setSingleShot(true);
    closeDeadline_->setInterval(limits_.closeWithin);
    connect(closeDeadline_, &QTimer::timeout, this, [this] {
        if (!closed_) {
            closed_ = true;
            emit sessionClosed();
        }
    });
}

CopyController::~CopyController() = default;

void CopyController::start()
{
    // The folders and the origin are copied before the job is handed over, so the worker's thread
    // does not read the controller's members.
    std::vector<std::string> folders;
    for (const QString& folder : settingsFolders_)
        folders.push_back(folder.toStdString());
    run<StartUp>([folders, origin = origin_](PlanningSession& session) { return startUp(session, folders, origin); },
                 [this](const Outcome<StartUp>& outcome) {
                     if (closing_)
                         return;  // asked to end while starting: nothing is said
                     const StartUp& started = outcome.get();
                     if (const QString refusal = connectionRefusal(started); !refusal.isEmpty()) {
                         emit connectionFailed(refusal, QString::fromUtf8(started.connectionDetails));
                         return;
                     }
                     localCentre_ = started.found.localCentre;
                     holidayCalendar_ = started.holidays;
                     watch_->setSettings(started.otherAttachments);
                     emit ready(findingsOf(started));
                 });
}

// Gives true when work may go on: either no reconnection took place, or the new connection was
// prepared successfully. reconnected() is emitted in both cases of a reconnection, before the
// failure that may follow it.
bool CopyController::takeReconnection(const std::optional<Preparation>& found)
{
    if (!found)
        return true;
    // When the new preparation did not find the local centre, the one known before is kept.
    if (found->localCentreFound)
        localCentre_ = found->localCentre;
    const StartUpFindings findings = findingsOf(*found);
    emit reconnected(findings);
    if (findings.succeeded())
        return true;
    report({Failure::Display::Error, RunTexts::error(findings.error), false, {}});
    return false;
}

// While closing, a failure is still told if it concerns the data, since the user must know what
// became of the entries; the others are dropped.
void CopyController::report(const Failure& failure)
{
    if (!closing_ || failure.aboutTheData)
        emit failed(failure);
}

void CopyController::previewCopy(const duplication::CopyRequest& asked)
{
    if (closing_)
        return;
    // Nothing is sent for a request that cannot be right.
    const CheckedRequest checked = checkRequest(asked);
    if (!checked.request) {
        emit failed(checked.refusal);
        return;
    }
    const duplication::CopyRequest request = *checked.request;
    // The holidays are worked out once, here, so the count on the server, the stored question and
    // previewReady() all rest on the same days.
    const std::vector<Holiday> holidays = holidaysOfCopies(holidayCalendar_, request);
    const std::string holidayDays = holidayList(holidays);
    // The question is recorded before the job starts; the callback then completes it with
    // counted() or drops it with forgetQuestion().
    runs_.ask(request, holidays);
    using Attempt = OnLiveConnection<duplication::CopyPreview>;
    run<Attempt>(
        [request, holidayDays, localCentre = localCentre_](PlanningSession& session) {
            return onLiveConnection<duplication::CopyPreview>(session, localCentre, [&](const std::string& centre) {
                return session.countCopy(request, centre, holidayDays);
            });
        },
        [this, request, holidays](const Outcome<Attempt>& outcome) {
            if (closing_)
                return;  // the close forgets the run
            const std::optional<duplication::CopyPreview> preview =
                landed(outcome, RunTexts::copyTexts(), request.centre);
            if (!preview) {
                runs_.forgetQuestion();
                return;
            }
            // Nothing to copy: nothing to ask, the run ends here.
            if (preview->sourceEntries == 0) {
                runs_.forgetQuestion();
                emit nothingToCopy(request);
                return;
            }
            duplication::CopyPreview asked = *preview;
            asked.localEntriesBefore = askedAgainAfter_;
            // Cleared once used, so the next question does not carry the earlier count.
            askedAgainAfter_.reset();
            // localCentre_ is read after landed(), which may have taken in a reconnection; the run
            // will use the centre stored here.
            runs_.counted(asked, localCentre_);
            emit previewReady(request, asked, holidays);
        });
}

void CopyController::confirmCopy(const CopyAnswer& answer)
{
    if (closing_)
        return;
    // The question is taken before the choice is looked at, so a Cancel uses it up as well.
    std::optional<RunState::Question> asked = runs_.takeAnswered();
    if (!asked || answer.choice == CopyAnswer::Choice::Cancel)
        return;
    duplication::CopyChoices choices = choicesFor(answer, holidayList(asked->holidays));
    // What the question counted there: the run looks again under its turn.
    if (!choices.missingOnly)
        choices.localEntriesAsked = asked->preview->destination.local;
    // Worked out before the job starts because the watch needs the total to measure progress
    // against.
    const std::int64_t toMake = copiesToMake(asked->request, *asked->preview, choices);
    // Unlike the preview and the undo, this job does not go through onLiveConnection(). It uses
    // the centre kept with the question, so the copy goes where the user was asked about.
    run<RunEnd>([request = asked->request, centre = asked->localCentre,
                 choices](PlanningSession& session) { return finishRun(session, request, centre, choices); },
                [this, request = asked->request, countedThere = asked->preview->existingCopies,
                 missingOnly = choices.missingOnly](const Outcome<RunEnd>& outcome) {
                    // Example: the question counted 40 local entries and the run, holding its
                    // turn, finds 43. The run ends without copying, 40 goes into askedAgainAfter_,
                    // and the new preview shows it as localEntriesBefore beside the fresh count.
                    if (const std::optional<std::int64_t> before = changedSinceQuestion(outcome.error)) {
                        // Nothing was made: the question again, with what
                        // stands there now.
                        askedAgainAfter_ = before;
                        previewCopy(request);
                        return;
                    }
                    if (outcome.error) {
                        report(describeFailure(outcome.error, RunTexts::copyTexts(), request.centre));
                        return;
                    }
                    // The undoable run is stored apart from the copied or failure outcome, so it
                    // is kept whichever of the two is announced.
                    const RunVerdict verdict = verdictOf(*outcome.value, request, QDateTime::currentDateTime());
                    if (verdict.undoable)
                        runs_.made(*verdict.undoable);
                    if (verdict.copied) {
                        watch_->finished();
                        // With missingOnly, 12 entries left out against 10 counted by the question
                        // give 2 made since. If there are fewer than counted, the maximum holds
                        // the figure at 0.
                        CopyResult result = *verdict.copied;
                        // Left out under the turn, beyond what the question
                        // counted: another workstation made them meanwhile.
                        if (missingOnly)
                            result.madeSinceQuestion = std::max<std::int64_t>(0, result.existingLeftOut - countedThere);
                        emit copied(result);
                    } else if (verdict.failure) {
                        report(*verdict.failure);
                    }
                });
    watch_->watchRows(toMake, false);
}

void CopyController::abandonCopy()
{
    runs_.forgetQuestion();
}

void CopyController::undo()
{
    const std::optional<RunSummary>& last = runs_.undoable();
    if (closing_ || !last || !last->record)
        return;
    // The record is copied into the job, which therefore does not depend on runs_ while the worker
    // uses it.
    undoWith([record = *last->record](PlanningSession& session) { return session.undo(record); }, last->journalId);
    watch_->watchRows(last->created, true);
}

void CopyController::undoRun(const RunSummary& run)
{
    // A journalId of 0 identifies no journal run, so there is nothing to look up and undo.
    if (closing_ || run.journalId == 0)
        return;
    undoWith([id = run.journalId](PlanningSession& session) { return session.undoJournalRun(id); }, run.journalId);
    watch_->watchRows(run.created, true);
}

bool CopyController::callsPending() const
{
    return busy() || CallThread::callsInFlight() > 0;
}

bool CopyController::callsLeftBehind()
{
    return CallThread::callsInFlight() > 0;
}

// Common path of undo() and undoRun(), which differ in the work they pass. journalId tells runs_
// which run to drop if it turns out to be undone.
void CopyController::undoWith(std::function<UndoResult(PlanningSession&)> work, std::int64_t journalId)
{
    using Attempt = OnLiveConnection<UndoEnd>;
    run<Attempt>(
        [localCentre = localCentre_, work = std::move(work)](PlanningSession& session) {
            return onLiveConnection<UndoEnd>(session, localCentre,
                                             [&](const std::string&) { return finishUndo(session, work); });
        },
        [this, journalId](const Outcome<Attempt>& outcome) {
            // An empty result means landed() has already dealt with the failure. outcome.error is
            // still examined below, because an "already undone" error must also remove the run
            // from runs_.
            const std::optional<UndoEnd> end = landed(outcome, RunTexts::undoTexts(), std::string());
            const UndoVerdict verdict = end ? undoVerdictOf(*end) : UndoVerdict{};
            // Whoever undid it, the run is no longer to undo.
            if (outcome.error ? isAlreadyUndone(outcome.error) : verdict.runUndone)
                runs_.undone(journalId);
            if (verdict.failure)
                report(*verdict.failure);
            if (!verdict.undone)
                return;
            watch_->finished();
            emit undone(*verdict.undone);
        });
}

void CopyController::stop()
{
    if (!busy())
        return;
    worker_->runningJob().stop(lastJob_);
    watch_->stopPressed();
}

void CopyController::shutDown()
{
    if (closing_)
        return;
    // Set before stop(), so whatever the stopped work reports is already filtered as closing. The
    // deadline starts here too, and so covers both the work's end and the session's close.
    closing_ = true;
    closeDeadline_->start();
    if (busy()) {
        // The close follows the work, which stops first.
        stop();
        watch_->closing();
        return;
    }
    closeSession();
}

void CopyController::closeSession()
{
    closeStarted_ = true;
    run<bool>([](PlanningSession& session) { return session.close(); },
              [this](const Outcome<bool>&) {
                  closeDeadline_->stop();
                  // The deadline may have announced the close already; testing closed_ on both
                  // paths keeps sessionClosed() from being emitted twice.
                  if (!closed_) {
                      closed_ = true;
                      emit sessionClosed();
                  }
              });
    // Detaching waits for the server too: a silent one has the link cut.
    watch_->closing();
}
