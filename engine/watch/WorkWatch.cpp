/*
 * Drives the watch on the owner's thread: each tick takes what the job shows, gets a step from
 * decide(), records it and carries it out on the job's link and the side links. Answers come back
 * through callbacks that feed the record and turn the rows read into progress signals. Starting,
 * stopping and closing also tick directly, so their first step does not wait for the timer. Links
 * given up stay in a list until their calls return, which can keep the timer going after the work
 * has ended.
 */
#include "engine/watch/WorkWatch.h"

#include "engine/session/RunningJob.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>

// What the watch heard and did, for whoever looks into a run that went
// wrong: QT_LOGGING_RULES="duplication.watch.debug=true".
Q_LOGGING_CATEGORY(watchLog, "duplication.watch", QtInfoMsg)

namespace {

QString stepText(const WatchCourse::Step& step)
{
    // A plain reading is not among the parts, so a step that only reads gives an empty text and
    // take() logs nothing for it.
    QStringList done;
    const std::pair<bool, const char*> parts[] = {
        {step.leaveSideLink, step.sideUnanswered ? "side link unanswered, left" : "side link left"},
        {step.cancel, "cancel"},
        {step.endAttachment, step.endOnlyIfIdle ? "end if idle" : "end"},
        {step.cut, "cut"},
        {step.wake, "wake"},
        {step.sayServerUndoing, "say undoing"},
        {step.sayOutcomeBeingChecked, "say checked"},
    };
    for (const auto& [taken, text] : parts) {
        if (taken)
            done << QString::fromLatin1(text);
    }
    return done.join(QStringLiteral(", "));
}

}  // namespace

WorkWatch::WorkWatch(RunningJob& job, std::function<bool()> running, const WatchLimits& limits, QObject* parent)
    : QObject(parent), job_(job), running_(std::move(running)), limits_(limits)
{
    ticks_.setInterval(limits_.tick);
    connect(&ticks_, &QTimer::timeout, this, &WorkWatch::tick);
}

WorkWatch::~WorkWatch() = default;

void WorkWatch::watchRows(std::int64_t toDo, bool updates)
{
    course_.watch();
    estimate_.emplace(toDo, ProgressEstimate::Clock::now());
    updates_ = updates;
    unknownSaid_ = false;
    // The first reading can go out in this very tick if running_() is already true and the
    // attachment has its number; otherwise a later tick sends it.
    tick();
}

void WorkWatch::committing()
{
    course_.committing();
}

void WorkWatch::stopPressed()
{
    qCDebug(watchLog) << "stop";
    course_.stopped(WatchCourse::Clock::now());
    tick();
}

void WorkWatch::closing()
{
    course_.closing(WatchCourse::Clock::now());
    tick();
}

void WorkWatch::workEnded()
{
    // Back to Idle first: answers still on their way are then ignored when they arrive.
    course_.ended();
    // A connection for each work, as its own: none stays while the window
    // waits.
    leaveSide(false);
}

void WorkWatch::finished()
{
    // workEnded() leaves the estimate in place, so this may be called before or after it. Once a
    // refusal has removed the estimate, nothing is emitted.
    if (estimate_)
        emit progressed(estimate_->finished());
}

void WorkWatch::tick()
{
    const WatchCourse::Time now = WatchCourse::Clock::now();
    // A link is destroyed only when its call has returned; those still busy are woken below, all
    // at the same pace.
    std::erase_if(leaving_, [](const std::unique_ptr<SideLink>& link) { return !link->busy(); });
    if (!leaving_.empty() && now - leavingWoken_ >= limits_.wakeEvery) {
        leavingWoken_ = now;
        for (const std::unique_ptr<SideLink>& link : leaving_)
            link->wake();
    }
    if (course_.phase() == WatchCourse::Phase::Idle) {
        // The timer outlives the work as long as a link is still leaving, since only ticks wake
        // and remove those.
        if (leaving_.empty())
            ticks_.stop();
        return;
    }
    if (!ticks_.isActive())
        ticks_.start();
    const WatchCourse::Work work{running_(), job_.attachment(), job_.callWaitingFor()};
    const WatchCourse::Step step = decide(course_, work, now, limits_);
    // Recorded before it is carried out: a slot run by take()'s signals may call stopPressed(),
    // which ticks again and would otherwise be given the same step twice.
    course_.took(step, now);
    take(step);
}

void WorkWatch::take(const WatchCourse::Step& step)
{
    const long long attachment = job_.attachment();
    if (const QString text = stepText(step); !text.isEmpty())
        qCDebug(watchLog) << "attachment" << attachment << text;
    // Done first, so that an ending or a reading in the same step goes through side() to a fresh
    // link and not behind the call that went unanswered.
    if (step.leaveSideLink)
        leaveSide(true);
    if (step.endAttachment && attachment != 0)
        side().end(attachment, step.endOnlyIfIdle);
    if (step.cut)
        job_.cut();
    if (step.wake)
        job_.wake();
    if (step.cancel) {
        // On a link of its own, made now: the side link may be held too.
        auto canceller = std::make_unique<SideLink>(settings_, sideAnswerSeconds());
        canceller->read(attachment, true, [this](const SideLink::Answer& answer) {
            qCDebug(watchLog) << "cancel:" << static_cast<int>(answer.kind);
            if (course_.phase() == WatchCourse::Phase::Idle)
                return;
            if (answer.kind == SideLink::Answer::Kind::Lost)
                course_.cancelLost();
            else
                course_.cancelAnswered(WatchCourse::Clock::now());
        });
        // Queued behind the reading, so the connection closes once the cancel is answered. The
        // list then owns the link until it is no longer busy.
        canceller->close();
        leaving_.push_back(std::move(canceller));
    }
    // side() is evaluated before the callback is built, so link holds the number of a link made
    // just now, not the one before it.
    if (step.read)
        side().read(attachment, false,
                    [this, link = sideNumber_](const SideLink::Answer& answer) { heard(answer, link); });
    // Said last: what it starts must find the watch as decided.
    if (step.sayServerUndoing)
        emit serverUndoing();
    if (step.sayOutcomeBeingChecked)
        emit outcomeBeingChecked();
}

void WorkWatch::heard(const SideLink::Answer& answer, std::uint64_t link)
{
    // The number changes both when a link is left and when one is made: an answer from link 3
    // finds 4 or 5 here and is dropped, so it cannot pass for the new link's.
    if (link != sideNumber_ || course_.phase() == WatchCourse::Phase::Idle)
        return;
    const WatchCourse::Time now = WatchCourse::Clock::now();
    qCDebug(watchLog) << "side link:" << static_cast<int>(answer.kind) << "attachment" << answer.attachment << "busy"
                      << answer.rows.busy << "activity" << answer.rows.activity << "call waiting"
                      << job_.callWaitingFor().value_or(std::chrono::milliseconds(-1)).count() << "ms";
    switch (answer.kind) {
    case SideLink::Answer::Kind::Read:
        course_.heard(now, answer.attachment, answer.rows, job_.callWaitingFor());
        // While stopping or closing, the reading still feeds the course, but the estimate is not
        // moved.
        if (estimate_ && !course_.stopping() && course_.phase() != WatchCourse::Phase::Closing)
            emit progressed(estimate_->read(updates_ ? answer.rows.updated : answer.rows.inserted, now));
        break;
    case SideLink::Answer::Kind::Refused:
        course_.refused(now);
        // The work goes on; only its progress is not told.
        if (estimate_ && !unknownSaid_) {
            unknownSaid_ = true;
            // Gone for the rest of this work: later readings tell no progress even if the server
            // accepts them again.
            estimate_.reset();
            emit progressed({});
        }
        break;
    case SideLink::Answer::Kind::Lost:
        course_.sideLost();
        leaveSide(true);
        break;
    }
}

SideLink& WorkWatch::side()
{
    if (!side_) {
        side_ = std::make_unique<SideLink>(settings_, sideAnswerSeconds());
        ++sideNumber_;
    }
    return *side_;
}

int WorkWatch::sideAnswerSeconds() const
{
    // Rounded up to whole seconds and at least 1: 1500 ms gives 2, and 0 gives 1.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits_.sideAnswer).count();
    return static_cast<int>(std::max<long long>(1, seconds));
}

void WorkWatch::leaveSide(bool giveUp)
{
    if (!side_)
        return;
    // The cut comes before the queued close(), which could not run while the unanswered call holds
    // the thread.
    if (giveUp)
        side_->giveUp();
    side_->close();
    leaving_.push_back(std::move(side_));
    ++sideNumber_;
    // The timer may have stopped already, and without ticks the link would stay in the list.
    if (!ticks_.isActive())
        ticks_.start();
}
