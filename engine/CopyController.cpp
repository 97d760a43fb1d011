/*
 * Runs what the user asks as jobs on the session worker and tells the outcome by signals. run()
 * counts a job and, when it ends, stops the timers, calls the job's handler and starts the close
 * if one is waiting. A copy takes two jobs: previewCopy() leaves a run begun in the session, and
 * confirmCopy() finishes it or gives it up. Preview, undo and history go through
 * onLiveConnection(), which may reconnect once. stop() and shutDown() share the timers that cut
 * the link to a silent server.
 */
#include "CopyController.h"

#include "ConnectionSettings.h"
#include "Failures.h"
#include "OutcomeTexts.h"
#include "PasswordFile.h"
#include "RunMonitor.h"
#include "ServerProbe.h"
#include "SessionWorker.h"
#include "SiteSettings.h"
#include "Wipe.h"
#include "Workstation.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// Leaves settingsWarnings empty: start() adds them, as a reconnection does not read the settings
// again.
StartUpFindings findingsOf(const Preparation& found)
{
    StartUpFindings findings;
    findings.localCentreFound = found.localCentreFound;
    findings.localCentre = QString::fromStdString(found.localCentre);
    for (const std::string& centre : found.sourceCentres)
        findings.sourceCentres << QString::fromStdString(centre);
    findings.historyUnavailable = OutcomeTexts::historyUnavailable(found.journal);
    findings.error = QString::fromStdString(found.error);
    return findings;
}

// How long the server may stay silent after "Arrêter" before the link is cut.
constexpr int kStallMs = 5000;
// How long a server that answers is left to undo the work after "Arrêter".
constexpr int kUndoingMs = 120000;
// The close and termination signals end the program within ten seconds.
constexpr int kCloseDeadlineMs = 9000;
// How long a run whose commit went unanswered is looked for.
constexpr std::chrono::seconds kLostCommitLimit(30);

// A run's end: the rows it created, or, when its commit went unanswered,
// what became of it and the client's message.
struct RunEnd {
    // Keeps its default when the commit went unanswered, because finishCopy() then throws before
    // giving a value.
    CopyResult made;
    std::int64_t journalId = 0;
    // Set only after an unanswered commit; its verdict, count and journal id then replace the
    // members above.
    std::optional<LostCommit> lostCommit;
    std::string message;
};

// What start-up brings back: the server tried, and either why no connection
// could be made or what the preparation found.
struct StartUp {
    HolidayCalendar holidays = HolidayCalendar::Metropole;
    // When there are any, no connection is tried and found stays as built.
    std::vector<std::string> settingsErrors;
    std::vector<std::string> settingsWarnings;
    // Its password has been through scrambleBytes(); the monitor and the probes get these
    // settings.
    ConnectionSettings probeSettings;
    std::string settingsUsed;
    std::string serverTried;
    // Empty when the connection was opened, and only then is found filled in.
    std::string connectionError;
    Preparation found;
};

template <typename T>
using OnLiveConnection = CopyController::OnLiveConnection<T>;


// No value means that no reconnection was needed, which is as good as a successful one.
bool prepared(const std::optional<Preparation>& reconnected)
{
    return !reconnected || reconnected->succeeded();
}

// The reconnection policy. A connection that died since the last action is
// made again, once, before the work; so is one found gone before the work
// did anything. The work gets the local centre of the connection it runs on.
template <typename T, typename Work>
OnLiveConnection<T> onLiveConnection(PlanningSession& session, const std::string& localCentre, Work work)
{
    OnLiveConnection<T> attempt;
    // Evaluated at each use, so a second try after reconnecting gets the new connection's centre
    // and not the one captured when the job was queued.
    const auto centre = [&] { return attempt.reconnected ? attempt.reconnected->localCentre : localCentre; };
    // A stop asked while connecting again is honoured once the attempt ends.
    const auto reconnect = [&] {
        // A stop wins over both results of the attempt: it is looked for after a success, and
        // again after a failure, so that the user is told of the stop and not of a connection
        // error it may have caused.
        try {
            std::optional<Preparation> found = session.reconnectIfLost();
            session.throwIfStopped();
            return found;
        } catch (const StoppedByUser&) {
            throw;
        } catch (...) {
            session.throwIfStopped();
            throw;
        }
    };
    attempt.reconnected = reconnect();
    // Returned without a result: takeReconnection() then reports the preparation's error.
    if (!prepared(attempt.reconnected))
        return attempt;
    try {
        attempt.result = work(centre());
    } catch (const ConnectionFoundGone&) {
        // One reconnection for each job: if it was already made above, a second loss goes to the
        // caller.
        if (attempt.reconnected)
            throw;
        attempt.reconnected = reconnect();
        if (!prepared(attempt.reconnected))
            return attempt;
        // Running the work again repeats nothing, as ConnectionFoundGone means the first try had
        // done nothing.
        attempt.result = work(centre());
    }
    return attempt;
}

}  // namespace

CopyController::CopyController(QStringList settingsFolders, QObject* parent)
    : QObject(parent), settingsFolders_(std::move(settingsFolders)), worker_(new SessionWorker(this)),
      monitor_(new RunMonitor(this))
{
    connect(monitor_, &RunMonitor::read, this, &CopyController::onProgressRead);
    connect(monitor_, &RunMonitor::failed, this, [this] {
        // The run goes on; only its progress is not told.
        if (estimate_) {
            // Dropping the estimate also silences later readings of this run; the empty progress
            // replaces the last one told.
            estimate_.reset();
            emit progressed({});
        }
    });
    // A server silent after "Arrêter" has the link cut: the work fails at
    // once, and the server rolls it back when it notices.
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(kStallMs);
    connect(&stallTimer_, &QTimer::timeout, this, [this] {
        // A server still undoing answers a question of its own; closing cuts.
        if (busy() && (closing_ || !serverAnswered_))
            cutLink();
    });
    stopDeadline_.setSingleShot(true);
    stopDeadline_.setInterval(kUndoingMs);
    // Ends the wait even when the server keeps answering the probes; without it a long rollback
    // could hold the program for as long as it lasts.
    connect(&stopDeadline_, &QTimer::timeout, this, [this] {
        if (busy())
            cutLink();
    });
    nextProbe_.setSingleShot(true);
    nextProbe_.setInterval(kStallMs);
    connect(&nextProbe_, &QTimer::timeout, this, &CopyController::probeServer);
    // Whatever the server does, the session is said closed in time; the
    // program then ends without waiting for the work.
    closeDeadline_.setSingleShot(true);
    closeDeadline_.setInterval(kCloseDeadlineMs);
    // Once the close has begun, waiting for a turn no longer matters to the user and is not told.
    connect(worker_, &SessionWorker::noticed, this, [this](SessionNotice notice) {
        if (!closing_)
            emit waitingForTurn(notice == SessionNotice::WaitingForTurn);
    });
    // closed_ is shared with closeSession(), so sessionClosed is emitted once, whichever comes
    // first.
    connect(&closeDeadline_, &QTimer::timeout, this, [this] {
        if (!closed_) {
            closed_ = true;
            emit sessionClosed();
        }
    });
}

CopyController::~CopyController() = default;

template <typename Result>
void CopyController::run(std::function<Result(PlanningSession&)> job,
                         std::function<void(const Outcome<Result>&)> done)
{
    // Only the step from idle to busy is told; a job queued behind another changes nothing for the
    // listeners.
    if (jobs_++ == 0)
        emit busyChanged(true);
    // The latest job's handle is what stop() gives the worker.
    lastJob_ = worker_->run<Result>(std::move(job), [this, done = std::move(done)](const Outcome<Result>& outcome) {
        // Lowered before the handler runs, so that a job the handler starts is counted from the
        // right number.
        --jobs_;
        stallTimer_.stop();
        stopDeadline_.stop();
        nextProbe_.stop();
        // Makes answers to probes sent during this job stale: probeServer() compares the round it
        // noted with this one.
        ++stopRound_;
        monitor_->stopWatching();
        done(outcome);
        // Unless what it said started the next work.
        if (jobs_ == 0)
            estimate_.reset();
        // Comes after the handler and only when no job is left. closeSession() raises jobs_ again,
        // so the test below then stays quiet until the close itself has ended.
        if (closing_ && !closeStarted_ && jobs_ == 0)
            closeSession();
        if (jobs_ == 0)
            emit busyChanged(false);
    });
}

// Reads the settings, connects and prepares in one job. The job fills a StartUp and returns early
// at the first obstacle; the handler tests the same obstacles in the same order, so one message at
// most is told.
void CopyController::start()
{
    // Copied out of the members first: the job works on its own copies and the session, and the
    // members are changed in the handler.
    std::vector<std::string> folders;
    for (const QString& folder : settingsFolders_)
        folders.push_back(folder.toStdString());
    run<StartUp>(
        [folders](PlanningSession& session) {
            StartUp startUp;
            SiteSettings site = readSiteSettings(folders);
            startUp.settingsUsed = site.described();
            startUp.serverTried = site.connection.server.connectionString();
            startUp.holidays = site.holidays;
            startUp.settingsErrors = site.errors;
            startUp.settingsWarnings = site.warnings;
            startUp.probeSettings = site.connection;
            startUp.probeSettings.password = scrambleBytes(site.connection.password);
            if (!site.errors.empty())
                return startUp;  // nothing is sent
            // Kept as text and not let out, so the handler can name the settings used and the
            // server tried beside the error.
            try {
                session.open(site.connection);
            } catch (const std::exception& error) {
                startUp.connectionError = error.what();
            }
            // Placed after the try block so that the password is wiped whether the opening
            // succeeded or failed; the error is looked at only afterwards.
            db::wipe(site.connection.password);
            if (!startUp.connectionError.empty())
                return startUp;
            // Given before prepare(), whose findings tell the journal's state.
            session.useJournal(site.journalWanted, thisWorkstation());
            startUp.found = session.prepare();
            return startUp;
        },
        [this](const Outcome<StartUp>& outcome) {
            if (closing_)
                return;  // asked to end while starting: nothing is said
            const StartUp& startUp = outcome.get();
            if (!startUp.settingsErrors.empty()) {
                emit connectionFailed(OutcomeTexts::settingsInvalid(startUp.settingsErrors,
                                                                    QString::fromStdString(startUp.settingsUsed)));
                return;
            }
            if (!startUp.connectionError.empty()) {
                emit connectionFailed(OutcomeTexts::connectionFailed(QString::fromUtf8(startUp.connectionError),
                                                                     QString::fromStdString(startUp.settingsUsed),
                                                                     QString::fromStdString(startUp.serverTried)));
                return;
            }
            // Copied into later jobs as the centre to use until a reconnection finds another.
            localCentre_ = startUp.found.localCentre;
            holidayCalendar_ = startUp.holidays;
            probeSettings_ = startUp.probeSettings;
            monitor_->setSettings(probeSettings_);
            StartUpFindings findings = findingsOf(startUp.found);
            for (const std::string& warning : startUp.settingsWarnings)
                findings.settingsWarnings << QString::fromStdString(warning);
            emit ready(findings);
        });
}

// True when the caller may go on to the job's result. False means that the new connection's
// preparation failed, and this has been reported.
bool CopyController::takeReconnection(const std::optional<Preparation>& found)
{
    if (!found)
        return true;
    // A centre that was not found does not erase the one known before.
    if (found->localCentreFound)
        localCentre_ = found->localCentre;
    // Told even when the preparation failed, so that listeners have the new findings before the
    // error.
    emit reconnected(findingsOf(*found));
    if (found->succeeded())
        return true;
    report({Failure::Display::Error, QStringLiteral("Erreur : ") + QString::fromStdString(found->error), false, {}});
    return false;
}

// While closing, only failures about the data are still told; the others no longer concern anyone.
void CopyController::report(const Failure& failure)
{
    if (!closing_ || failure.aboutTheData)
        emit failed(failure);
}

// Gives the job's result, or nothing once the failure has been reported, so callers simply return
// on nothing. The error is tested first because there is no value to read beside it.
template <typename T>
std::optional<T> CopyController::landed(const Outcome<OnLiveConnection<T>>& outcome,
                                       const OutcomeTexts::WorkTexts& texts, const std::string& centre)
{
    if (outcome.error) {
        report(describeFailure(outcome.error, texts, centre));
        return std::nullopt;
    }
    if (!takeReconnection(outcome.value->reconnected))
        return std::nullopt;
    return outcome.value->result;
}

// Checks the request, remembers it and begins the run in the session without finishing it. The
// handler then asks the question that confirmCopy() answers.
void CopyController::previewCopy(const duplication::CopyRequest& asked)
{
    if (closing_)
        return;
    // Nothing is sent for a request that cannot be right.
    const QString typed = QString::fromStdString(asked.centre).trimmed();
    if (typed.isEmpty()) {
        emit failed({Failure::Display::ApplicationError, QStringLiteral("Choisissez un centre."), false, {}});
        return;
    }
    // A centre is a plain decimal number: what the question names is what is
    // sent.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    // Ten digits fit a 64-bit number, so the conversion cannot overflow before the limit is
    // tested: 2147483647 passes, 2147483648 is refused.
    if (!decimal.match(typed).hasMatch() || typed.toLongLong() > std::numeric_limits<std::int32_t>::max()) {
        emit failed({Failure::Display::ApplicationError,
                     OutcomeTexts::copyTexts().failed + QLatin1Char('\n') +
                         QStringLiteral("« %1 » n'est pas un numéro de centre.").arg(QString::fromStdString(asked.centre)),
                     false, {}});
        return;
    }
    duplication::CopyRequest request = asked;
    // Written again from its value, so "007" is sent as "7".
    request.centre = QString::number(typed.toLongLong()).toStdString();
    const db::CalendarDate lastDay{9999, 12, 31};
    // The end dates are the day after the last one, hence the day taken off: a copy whose last day
    // is 31/12/9999 is still accepted.
    if (lastDay < request.sourceEnd().plusDays(-1) || lastDay < request.destinationEnd().plusDays(-1)) {
        emit failed({Failure::Display::ApplicationError,
                     OutcomeTexts::copyTexts().failed + QLatin1Char('\n') +
                         QStringLiteral("La copie finirait après le 31/12/9999 : choisissez une destination plus "
                                        "proche ou moins de semaines ou de copies."),
                     false, {}});
        return;
    }
    // Remembered only after the checks; confirmCopy() works from this request, with the centre as
    // rewritten above.
    previewed_ = request;
    const auto toQDate = [](const db::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
    // Kept so that the question and the answer speak of the same days: confirmCopy() builds its
    // list from them again.
    holidays_ = holidaysBetween(holidayCalendar_, toQDate(request.destinationStart), toQDate(request.destinationEnd()));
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
                return;  // the close rolls the run back
            const std::optional<duplication::CopyPreview> preview = landed(outcome, OutcomeTexts::copyTexts(), request.centre);
            if (!preview)
                return;
            // confirmCopy() needs these counts to estimate how many rows it will make.
            preview_ = preview;
            if (preview->sourceEntries == 0)
                emit nothingToCopy(request);
            else
                emit previewReady(request, *preview, holidays_);
        });
}

void CopyController::confirmCopy(const CopyAnswer& answer)
{
    // Without a preview there is neither a request nor a begun run to finish.
    if (closing_ || !previewed_ || !preview_)
        return;
    if (answer.choice == CopyAnswer::Choice::Cancel) {
        abandonCopy();
        return;
    }
    duplication::CopyChoices choices;
    choices.missingOnly = answer.choice == CopyAnswer::Choice::CopyMissing;
    // Left empty unless the user chose to skip them, and an empty list takes nothing off the count
    // below.
    if (answer.skipHolidays)
        choices.holidaysLeftOut = holidayList(holidays_);
    // What the question counted: the copies, less those left out.
    std::int64_t toMake = preview_->sourceEntries * std::max(0, previewed_->copies);
    // With 40 source entries and 3 copies, 120 rows are expected; 15 copies already there leave
    // 105. The number serves the progress estimate only, not the copy itself.
    if (choices.missingOnly)
        toMake -= preview_->existingCopies;
    if (!choices.holidaysLeftOut.empty())
        toMake -= preview_->onHolidays;
    // Both callbacks hold copies, so a later preview cannot change the choices of this run or the
    // request it is reported under.
    run<RunEnd>(
        [choices](PlanningSession& session) {
            RunEnd end;
            try {
                end.made = session.finishCopy(choices);
                // Asked right after finishCopy(), while the last copy is this one.
                end.journalId = session.lastCopyJournalId();
            } catch (const CommitOutcomeUnknown& lost) {
                // Found out on a new connection rather than left to the user.
                end.message = lost.what();
                // Waits within the job, so the program stays busy and stoppable while the run is
                // looked for, for thirty seconds at most. Other errors are not caught here and
                // reach the handler as outcome.error.
                end.lostCommit = session.resolveLostCommit(kLostCommitLimit);
            }
            return end;
        },
        [this, request = *previewed_](
            const Outcome<RunEnd>& outcome) {
            if (outcome.error) {
                report(describeFailure(outcome.error, OutcomeTexts::copyTexts(), request.centre));
                return;
            }
            const RunEnd& end = *outcome.value;
            // Progress is shown as complete only when the server confirmed the commit.
            if (estimate_ && !end.lostCommit)
                emit progressed(estimate_->finished());
            if (!end.lostCommit) {
                // A run that made nothing leaves nothing to undo.
                if (end.made.created > 0)
                    undoable_ = RunSummary{end.made.created, QDateTime::currentDateTime(), request, end.journalId};
                emit copied(end.made);
                return;
            }
            using Verdict = LostCommit::Verdict;
            // Nothing becomes undoable here, because it is not known whether the rows exist.
            if (end.lostCommit->verdict == Verdict::Unknown) {
                OutcomeTexts::WorkTexts texts = OutcomeTexts::copyTexts();
                // The texts are a local copy, so the wording for a run that has a journal entry
                // can take the place of the general one.
                if (end.lostCommit->journalId != 0)
                    texts.commitUnknown = texts.commitUnknownWithJournal;
                // Wrapped as an exception again so that describeFailure() words it as it does the
                // failures a job throws.
                report(describeFailure(std::make_exception_ptr(CommitOutcomeUnknown(end.message)), texts,
                                       request.centre));
                return;
            }
            const bool made = end.lostCommit->verdict == Verdict::Made;
            // A run found to be made can be undone like one whose commit was answered, with the
            // count and journal id that were found.
            if (made && end.lostCommit->created > 0)
                undoable_ = RunSummary{end.lostCommit->created, QDateTime::currentDateTime(), request,
                                       end.lostCommit->journalId};
            report({made ? Failure::Display::Information : Failure::Display::Error,
                    OutcomeTexts::lostCommitResolved(*end.lostCommit), true, QString::fromUtf8(end.message)});
        });
    // A copy inserts rows, so the inserted count is followed, not the updated one.
    watchProgress(toMake, false);
}

// Gives up the run that previewCopy() left begun. The handler is empty: a failure here is not
// told, as the user has already turned the copy away.
void CopyController::abandonCopy()
{
    if (closing_)
        return;
    run<bool>(
        [](PlanningSession& session) {
            session.abandonCopy();
            return true;
        },
        [](const Outcome<bool>&) {});
}

void CopyController::undo()
{
    if (closing_ || !undoable_)
        return;
    // The journal id goes along so that undoWith() can tell whether the run undone is the one
    // remembered.
    undoWith([](PlanningSession& session) { return session.undoLastCopy(); }, undoable_->journalId);
    // Undoing marks rows deleted, so progress is read from the updated count.
    watchProgress(undoable_->created, true);
}

void CopyController::undoRun(const RunSummary& run)
{
    // A run without a journal id cannot be named to the session; undo() covers the last one.
    if (closing_ || run.journalId == 0)
        return;
    undoWith([id = run.journalId](PlanningSession& session) { return session.undoJournalRun(id); }, run.journalId);
    watchProgress(run.created, true);
}

// Begins a new estimate from now, replacing any earlier one, and has the monitor follow the
// session's attachment.
void CopyController::watchProgress(std::int64_t toDo, bool updates)
{
    estimate_.emplace(toDo, ProgressEstimate::Clock::now());
    watchingUpdates_ = updates;
    // Given as a function and not as a number, because a reconnection within the job changes the
    // attachment.
    monitor_->watch([worker = worker_] { return worker->attachmentId(); });
}

void CopyController::onProgressRead(std::int64_t inserted, std::int64_t updated)
{
    // Read after "Arrêter": the server answers, busy undoing.
    if (stopDeadline_.isActive() && !serverAnswered_ && !closing_) {
        // The flag is shared with probeServer(), so serverUndoing is emitted once for a stop, and
        // the stall timer no longer cuts the link.
        serverAnswered_ = true;
        emit serverUndoing();
    }
    // After a stop the readings are not turned into progress: the work is being taken back, not
    // going forward.
    if (estimate_ && !stopDeadline_.isActive())
        emit progressed(estimate_->read(watchingUpdates_ ? updated : inserted, ProgressEstimate::Clock::now()));
}

// True while a job, a probe or a progress reading is still out; the last two run beside the jobs,
// and busy() does not cover them.
bool CopyController::callsPending() const
{
    return busy() || ServerProbe::inFlight() > 0 || monitor_->reading();
}

// Shared by undo() and undoRun(), which differ only in the work they pass. That work ignores the
// centre, since the run to undo is already settled.
void CopyController::undoWith(std::function<UndoResult(PlanningSession&)> work, std::int64_t journalId)
{
    using Attempt = OnLiveConnection<UndoResult>;
    run<Attempt>(
        [localCentre = localCentre_, work = std::move(work)](PlanningSession& session) {
            return onLiveConnection<UndoResult>(session, localCentre,
                                                [&](const std::string&) { return work(session); });
        },
        [this, journalId](const Outcome<Attempt>& outcome) {
            // Whoever undid it, the window's last run is no longer to undo.
            const auto forgetIfUndone = [&] {
                // An id of 0 can come only from undo(), as undoRun() refuses it, so it means the
                // remembered run itself.
                if (undoable_ && (undoable_->journalId == journalId || journalId == 0))
                    undoable_.reset();
            };
            if (outcome.error) {
                // Only looks at the kind of error: a run already undone is forgotten as after a
                // success. The others are swallowed here because landed() reports them from the
                // same outcome just below.
                try {
                    std::rethrow_exception(outcome.error);
                } catch (const AlreadyUndone&) {
                    forgetIfUndone();
                } catch (...) {
                }
            }
            const std::optional<UndoResult> result = landed(outcome, OutcomeTexts::undoTexts(), std::string());
            if (!result)
                return;
            // Reached only after a success; after a failure the run stays remembered and can be
            // tried again.
            forgetIfUndone();
            if (estimate_)
                emit progressed(estimate_->finished());
            emit undone(*result);
        });
}

// Reads at most kHistoryLength runs; on failure landed() has reported it and no history is
// emitted.
void CopyController::readHistory()
{
    if (closing_)
        return;
    using Attempt = OnLiveConnection<History>;
    run<Attempt>(
        [localCentre = localCentre_](PlanningSession& session) {
            return onLiveConnection<History>(session, localCentre, [&](const std::string&) {
                return session.readHistory(kHistoryLength);
            });
        },
        [this](const Outcome<Attempt>& outcome) {
            const std::optional<History> history = landed(outcome, OutcomeTexts::historyTexts(), std::string());
            if (history)
                emit historyRead(*history);
        });
}

// Asks the worker to stop the latest job and sets limits on the wait. In normal use the server is
// given 5 seconds to show a sign of life and 120 to undo the work; while closing, the 5 seconds
// alone decide.
void CopyController::stop()
{
    if (!busy())
        return;
    worker_->stop(lastJob_);
    if (closing_) {
        // Not restarted when already running, or repeated calls would keep putting the cut off.
        if (!stallTimer_.isActive())
            stallTimer_.start();
        return;
    }
    // A second "Arrêter" must not lengthen the wait either.
    if (stopDeadline_.isActive())
        return;
    // Cleared before the timers start, so that an answer to an earlier stop does not count for
    // this one.
    serverAnswered_ = false;
    stallTimer_.start();
    stopDeadline_.start();
    probeServer();
}

// Asks the server a question apart from the running job, to tell one that is busy undoing from one
// that is gone.
void CopyController::probeServer()
{
    if (!busy())
        return;
    ServerProbe::ask(probeSettings_, this, [this, round = stopRound_](bool answered) {
        // The answer may come after its job has ended: asked in round 4, it is dropped once the
        // round is 5, and cannot cut the link under the next job.
        if (round != stopRound_ || !busy() || closing_)
            return;
        if (!answered) {
            cutLink();
            return;
        }
        if (!serverAnswered_) {
            serverAnswered_ = true;
            emit serverUndoing();
        }
        // The next question waits 5 seconds from this answer, and so on until the job ends or
        // stopDeadline_ cuts the link.
        nextProbe_.start();
    });
}

// The stopped job then fails, and its handler in run() does the remaining work; there is nothing
// more to time or ask.
void CopyController::cutLink()
{
    stopDeadline_.stop();
    nextProbe_.stop();
    worker_->abortConnection();
}

void CopyController::shutDown()
{
    if (closing_)
        return;
    // Set before stop(), which takes its closing path because of it, and before the job's end,
    // where run() then starts the close.
    closing_ = true;
    // One limit of 9 seconds covers both stopping the current job and closing the session.
    closeDeadline_.start();
    if (busy()) {
        // The close follows the work, which stops first.
        stop();
        return;
    }
    closeSession();
}

void CopyController::closeSession()
{
    // Set before the job is queued; otherwise the end of the close would find closing_ set and
    // nothing running, and start another one.
    closeStarted_ = true;
    // Detaching waits for the server too: a silent one has the link cut.
    stallTimer_.start();
    // The result does not matter: closed properly or cut off, the session is over and said so.
    run<bool>([](PlanningSession& session) { return session.close(); },
              [this](const Outcome<bool>&) {
                  closeDeadline_.stop();
                  // The deadline may have announced the close already while this job was still
                  // waiting.
                  if (!closed_) {
                      closed_ = true;
                      emit sessionClosed();
                  }
              });
}
