#include "engine/CopyController.h"
#include "engine/CopyControllerJobs.h"

#include "engine/control/Failures.h"
#include "engine/control/OnLiveConnection.h"
#include "engine/control/RequestCheck.h"
#include "engine/control/RunMonitor.h"
#include "engine/control/RunVerdict.h"
#include "engine/control/ServerProbe.h"
#include "engine/control/SessionWorker.h"
#include "engine/control/WorkWatch.h"

#include <QTimer>

namespace {

// The close and termination signals end the program within ten seconds.
constexpr int kCloseDeadlineMs = 9000;

}  // namespace

CopyController::CopyController(QStringList settingsFolders, QObject* parent)
    : QObject(parent), settingsFolders_(std::move(settingsFolders)), worker_(new SessionWorker(this)),
      watch_(new WorkWatch({[this] { return busy(); }, [worker = worker_] { return worker->attachmentId(); },
                            [worker = worker_] { return worker->callWaitingFor(); }},
                           this)),
      closeDeadline_(new QTimer(this))
{
    connect(watch_, &WorkWatch::progressed, this, &CopyController::progressed);
    connect(watch_, &WorkWatch::serverUndoing, this, &CopyController::serverUndoing);
    connect(watch_, &WorkWatch::outcomeBeingChecked, this, &CopyController::outcomeBeingChecked);
    connect(watch_, &WorkWatch::cutLink, worker_, &SessionWorker::abortConnection);
    connect(worker_, &SessionWorker::noticed, this, [this](SessionNotice notice) {
        if (notice == SessionNotice::Committing)
            watch_->committing();
        else if (!closing_)
            emit waitingForTurn(notice == SessionNotice::WaitingForTurn);
    });
    // Whatever the server does, the session is said closed in time; the
    // program then ends without waiting for the work.
    closeDeadline_->setSingleShot(true);
    closeDeadline_->setInterval(kCloseDeadlineMs);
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
    std::vector<std::string> folders;
    for (const QString& folder : settingsFolders_)
        folders.push_back(folder.toStdString());
    run<StartUp>([folders](PlanningSession& session) { return startUp(session, folders); },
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

bool CopyController::takeReconnection(const std::optional<Preparation>& found)
{
    if (!found)
        return true;
    if (found->localCentreFound)
        localCentre_ = found->localCentre;
    const StartUpFindings findings = findingsOf(*found);
    emit reconnected(findings);
    if (findings.succeeded())
        return true;
    report({Failure::Display::Error, RunTexts::error(findings.error), false, {}});
    return false;
}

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
    previewed_ = request;
    holidays_ = holidaysOfCopies(holidayCalendar_, request);
    const std::string holidays = holidayList(holidays_);
    using Attempt = OnLiveConnection<duplication::CopyPreview>;
    run<Attempt>(
        [request, holidays, localCentre = localCentre_](PlanningSession& session) {
            Attempt attempt = onLiveConnection<duplication::CopyPreview>(
                session, localCentre,
                [&](const std::string& centre) { return session.beginCopy(request, centre, holidays); });
            // Nothing to copy: nothing to ask, the run ends here.
            if (attempt.result && attempt.result->sourceEntries == 0)
                session.abandonCopy();
            return attempt;
        },
        [this, request](const Outcome<Attempt>& outcome) {
            if (closing_)
                return;  // the close forgets the run
            const std::optional<duplication::CopyPreview> preview = landed(outcome, RunTexts::copyTexts(), request.centre);
            if (!preview)
                return;
            preview_ = preview;
            if (preview->sourceEntries == 0)
                emit nothingToCopy(request);
            else
                emit previewReady(request, *preview, holidays_);
        });
}

void CopyController::confirmCopy(const CopyAnswer& answer)
{
    if (closing_ || !previewed_ || !preview_)
        return;
    if (answer.choice == CopyAnswer::Choice::Cancel) {
        abandonCopy();
        return;
    }
    const duplication::CopyChoices choices = choicesFor(answer, holidayList(holidays_));
    const std::int64_t toMake = copiesToMake(*previewed_, *preview_, choices);
    run<RunEnd>([choices](PlanningSession& session) { return finishRun(session, choices); },
                [this, request = *previewed_](const Outcome<RunEnd>& outcome) {
                    if (outcome.error) {
                        report(describeFailure(outcome.error, RunTexts::copyTexts(), request.centre));
                        return;
                    }
                    const RunVerdict verdict = verdictOf(*outcome.value, request, QDateTime::currentDateTime());
                    if (verdict.undoable)
                        undoable_ = verdict.undoable;
                    if (verdict.copied) {
                        watch_->finished();
                        emit copied(*verdict.copied);
                    } else if (verdict.failure) {
                        report(*verdict.failure);
                    }
                });
    watch_->watchRows(toMake, false);
}

void CopyController::abandonCopy()
{
    const auto forget = [](PlanningSession& session) { return session.abandonCopy(), true; };
    if (!closing_)
        run<bool>(forget, [](const Outcome<bool>&) {});
}

void CopyController::undo()
{
    if (closing_ || !undoable_)
        return;
    undoWith([](PlanningSession& session) { return session.undoLastCopy(); }, undoable_->journalId);
    watch_->watchRows(undoable_->created, true);
}

void CopyController::undoRun(const RunSummary& run)
{
    if (closing_ || run.journalId == 0)
        return;
    undoWith([id = run.journalId](PlanningSession& session) { return session.undoJournalRun(id); }, run.journalId);
    watch_->watchRows(run.created, true);
}

bool CopyController::callsPending() const
{
    return busy() || ServerProbe::inFlight() > 0 || watch_->reading();
}

bool CopyController::callsLeftBehind()
{
    return ServerProbe::inFlight() > 0 || RunMonitor::callsLeftBehind() > 0;
}

void CopyController::undoWith(std::function<UndoResult(PlanningSession&)> work, std::int64_t journalId)
{
    using Attempt = OnLiveConnection<UndoEnd>;
    run<Attempt>(
        [localCentre = localCentre_, work = std::move(work)](PlanningSession& session) {
            return onLiveConnection<UndoEnd>(session, localCentre,
                                             [&](const std::string&) { return finishUndo(session, work); });
        },
        [this, journalId](const Outcome<Attempt>& outcome) {
            const std::optional<UndoEnd> end = landed(outcome, RunTexts::undoTexts(), std::string());
            const UndoVerdict verdict = end ? undoVerdictOf(*end) : UndoVerdict{};
            // Whoever undid it, the window's last run is no longer to undo.
            const bool gone = outcome.error ? isAlreadyUndone(outcome.error) : verdict.runUndone;
            if (gone && undoable_ && (undoable_->journalId == journalId || journalId == 0))
                undoable_.reset();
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
    worker_->stop(lastJob_);
    watch_->stopPressed();
}

void CopyController::shutDown()
{
    if (closing_)
        return;
    closing_ = true;
    watch_->closing();
    closeDeadline_->start();
    if (busy()) {
        // The close follows the work, which stops first.
        stop();
        return;
    }
    closeSession();
}

void CopyController::closeSession()
{
    closeStarted_ = true;
    // Detaching waits for the server too: a silent one has the link cut.
    watch_->watchForSilence();
    run<bool>([](PlanningSession& session) { return session.close(); },
              [this](const Outcome<bool>&) {
                  closeDeadline_->stop();
                  if (!closed_) {
                      closed_ = true;
                      emit sessionClosed();
                  }
              });
}
