#include "engine/control/WorkWatch.h"

#include "engine/control/AnswerWatch.h"
#include "engine/control/ProgressWatch.h"
#include "engine/control/ServerProbe.h"
#include "engine/control/StopEscalation.h"

#include "duplication/Monitoring.h"

WorkWatch::WorkWatch(Work work, QObject* parent)
    : QObject(parent), work_(std::move(work)),
      escalation_(new StopEscalation(work_.running, work_.attachment, this)),
      progress_(new ProgressWatch([this] { return escalation_->underWay(); }, this)),
      answers_(new AnswerWatch(work_.waitingFor, this))
{
    connect(progress_, &ProgressWatch::progressed, this, &WorkWatch::progressed);
    connect(progress_, &ProgressWatch::readingArrived, escalation_, &StopEscalation::serverReplied);
    connect(progress_, &ProgressWatch::readingArrived, answers_, &AnswerWatch::readingArrived);
    connect(progress_, &ProgressWatch::readingArrived, this, [this] {
        ++readings_;
        ++readingsSinceStop_;
    });
    connect(escalation_, &StopEscalation::serverUndoing, this, &WorkWatch::serverUndoing);
    connect(escalation_, &StopEscalation::cutLink, this, &WorkWatch::cutLink);
    connect(escalation_, &StopEscalation::answerLost, this, &WorkWatch::answerLost);
    connect(answers_, &AnswerWatch::answerLost, this, [this] { answerLost(work_.attachment()); });
    // No reading for long: the server is asked about the work's attachment
    // on a connection of its own (the readings' may be held as well).
    connect(answers_, &AnswerWatch::serverSilent, this, [this] {
        const long long attachment = work_.attachment();
        ServerProbe::lookAt(settings_, attachment, this, [this, attachment](ServerProbe::Seen seen) {
            if (!work_.running() || work_.attachment() != attachment)
                return;
            if (seen == ServerProbe::Seen::Busy) {
                answers_->keepWatching();
                return;
            }
            if (seen == ServerProbe::Seen::Idle) {
                answerLost(attachment);
                return;
            }
            emit outcomeBeingChecked();
            emit cutLink();
        });
    });
}

void WorkWatch::setSettings(const ConnectionSettings& settings)
{
    settings_ = settings;
    escalation_->setProbeSettings(settings);
    progress_->setSettings(settings);
}

void WorkWatch::watchRows(std::int64_t toDo, bool updates)
{
    ++round_;
    unseenSince_.reset();
    stoppedAt_.reset();
    lookingAgain_ = false;
    readings_ = 0;
    progress_->watch(toDo, updates, work_.attachment);
    answers_->start();
}

void WorkWatch::committing()
{
    if (!unseenSince_)
        unseenSince_ = std::chrono::steady_clock::now();
    escalation_->setCommitting();
}

void WorkWatch::stopPressed()
{
    if (!unseenSince_)
        unseenSince_ = std::chrono::steady_clock::now();
    if (!stoppedAt_)
        stoppedAt_ = std::chrono::steady_clock::now();
    escalation_->begin();
    readingsSinceStop_ = 0;
    QTimer::singleShot(kReadingsAfterStopMs, this, &WorkWatch::linksSilentSinceStop);
}

// Readings came, and none since "Arrêter": the tool's links to the server
// are held or stalled, whatever a fresh connection finds. Said at once: the
// outcome is found out as the links are cut.
void WorkWatch::linksSilentSinceStop()
{
    if (work_.running() && readings_ > 0 && readingsSinceStop_ == 0)
        emit outcomeBeingChecked();
}

void WorkWatch::closing()
{
    escalation_->setClosing();
}

void WorkWatch::watchForSilence()
{
    escalation_->watchForSilence();
}

void WorkWatch::workEnded()
{
    ++round_;
    unseenSince_.reset();
    stoppedAt_.reset();
    lookingAgain_ = false;
    escalation_->workEnded();
    progress_->stopReading();
    answers_->stop();
}

void WorkWatch::finished()
{
    progress_->finish();
}

void WorkWatch::forget()
{
    progress_->forget();
}

bool WorkWatch::reading() const
{
    return progress_->reading();
}

// The server works for none of the work's statements while the work waits:
// its answer is lost on the way. The link is cut, and the attachment left
// behind on the server ended, its uncommitted work rolled back, so that
// nothing it holds waits for a link that will not come back.
void WorkWatch::answerLost(long long attachment)
{
    // Said of an attachment the work has left since (connected again): too
    // late to act on; or already being looked at again.
    if (attachment == 0 || work_.attachment() != attachment || lookingAgain_)
        return;
    // Shown idle during its commit, or while it undoes what a stop
    // cancelled, the attachment may be at that work still: asked again once
    // it has gone on long enough to be believed.
    const auto since = unseenSince_ ? std::chrono::steady_clock::now() - *unseenSince_
                                    : std::chrono::steady_clock::duration::max();
    if (since < duplication::kShownIdleBelievedAfter) {
        lookAgain(attachment,
                  std::chrono::duration_cast<std::chrono::milliseconds>(duplication::kShownIdleBelievedAfter - since));
        return;
    }
    // After "Arrêter", whenever it is said, the database is looked at too.
    if (withinStopsUndoing()) {
        lookAgain(attachment, std::chrono::milliseconds(0));
        return;
    }
    endLostWork(attachment);
}

void WorkWatch::lookAgain(long long attachment, std::chrono::milliseconds after)
{
    lookingAgain_ = true;
    QTimer::singleShot(after, this, [this, attachment, round = round_] {
        if (round != round_)
            return;
        if (!work_.running() || work_.attachment() != attachment) {
            lookingAgain_ = false;
            return;
        }
        // After "Arrêter" the undo moves pages in the database that its
        // attachment, described as last read, does not show.
        ServerProbe::lookAt(
            settings_, attachment, this,
            [this, attachment, round](ServerProbe::Seen seen) {
                if (round != round_)
                    return;
                lookingAgain_ = false;
                if (!work_.running() || work_.attachment() != attachment)
                    return;
                if (seen != ServerProbe::Seen::Busy) {
                    endLostWork(attachment);
                    return;
                }
                // Undoing still: looked at again, as the stop's escalation
                // would, for as long as it would wait.
                if (withinStopsUndoing()) {
                    lookAgain(attachment, std::chrono::milliseconds(StopEscalation::kSilenceMs));
                    return;
                }
                answers_->keepWatching();
            },
            false, stoppedAt_.has_value());
    });
}

bool WorkWatch::withinStopsUndoing() const
{
    return stoppedAt_ &&
           std::chrono::steady_clock::now() - *stoppedAt_ < std::chrono::milliseconds(StopEscalation::kUndoingMs);
}

void WorkWatch::endLostWork(long long attachment)
{
    emit outcomeBeingChecked();
    ServerProbe::endIdleAttachment(settings_, attachment);
    emit cutLink();
}
