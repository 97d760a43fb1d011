/*
 * Keeps the record of one watched work and decides from it what to do next. The event methods only
 * note times, counts and flags; decide() reads them without changing them, looking first at a cut,
 * then at closing, a silent server, a stop and idle readings, and returns as soon as one settles
 * the step. The caller must hand the step to took(), or the same step would be given again.
 * watch() and ended() replace the whole record, so nothing passes from one work to the next.
 */
#include "engine/watch/WatchCourse.h"

namespace {

using Duration = WatchCourse::Duration;

// Only a reading taken well after its call began says what became of it.
constexpr Duration kReadingTellsAfter{1000};

}  // namespace

void WatchCourse::watch()
{
    *this = WatchCourse();
    phase_ = Phase::Running;
}

void WatchCourse::committing()
{
    // Entered from Running alone: a work already Closing keeps that phase and its limit.
    if (phase_ == Phase::Running)
        phase_ = Phase::Committing;
}

void WatchCourse::stopped(Time now)
{
    if (phase_ == Phase::Idle)
        phase_ = Phase::Running;
    // The first press counts: a second one 10 s later must not put off limits already running.
    if (stoppedAt_)
        return;
    stoppedAt_ = now;
    readingsBeforeStop_ = readings_;
}

void WatchCourse::closing(Time now)
{
    phase_ = Phase::Closing;
    closingSince_ = now;
}

void WatchCourse::ended()
{
    *this = WatchCourse();
}

void WatchCourse::heard(Time now, long long attachment, const duplication::RowsWritten& rows,
                        std::optional<Duration> callWaiting)
{
    lastHeard_ = now;
    // An answer to a reading sent before the stop tells nothing of it.
    if (stoppedAt_ && sideCallSince_ && *sideCallSince_ >= *stoppedAt_)
        heardSinceStop_ = readSinceStop_ = true;
    // Cleared only after the test above, which needs the time the answered call was sent.
    sideCallSince_.reset();
    unansweredInRow_ = 0;
    refusedAt_.reset();
    ++readings_;
    // Against the last reading of that attachment; a first one knows
    // nothing, and says busy.
    const bool works = attachment != lastAttachment_ || rows.busy || rows.activity != lastActivity_;
    lastAttachment_ = attachment;
    lastActivity_ = rows.activity;
    // Without a waiting call, or with one that has waited only 400 ms, the reading breaks the idle
    // run even if nothing moved.
    const bool idle = !works && callWaiting && *callWaiting >= kReadingTellsAfter;
    // Idle since before the call now waiting began: that was another call.
    if (idle && idleSince_ && *callWaiting < now - *idleSince_) {
        // Example: the call has waited 1500 ms but the run began 4000 ms ago, so the run belongs
        // to an earlier call; this reading then starts a new one.
        idleInRow_ = 0;
        idleSince_.reset();
    }
    if (!idle) {
        idleInRow_ = 0;
        idleSince_.reset();
        return;
    }
    if (idleInRow_++ == 0)
        idleSince_ = now;
}

void WatchCourse::refused(Time now)
{
    lastHeard_ = now;
    // readSinceStop_ is left alone: a refusal shows that the server answers, but brings no rows.
    if (stoppedAt_ && sideCallSince_ && *sideCallSince_ >= *stoppedAt_)
        heardSinceStop_ = true;
    sideCallSince_.reset();
    unansweredInRow_ = 0;
    refusedAt_ = now;
}

void WatchCourse::cancelAnswered(Time now)
{
    lastHeard_ = now;
    heardSinceStop_ = true;
}

void WatchCourse::cancelLost()
{
    // With the flag down, decide() asks for the cancel again while the stopped work is still
    // Running.
    cancelSent_ = false;
}

void WatchCourse::sideLost()
{
    sideCallSince_.reset();
    ++unansweredInRow_;
}

void WatchCourse::took(const Step& step, Time now)
{
    // Leaving is noted before reading because one step may do both: the other way round, the new
    // call's time would be wiped out.
    if (step.leaveSideLink) {
        sideCallSince_.reset();
        if (step.sideUnanswered)
            ++unansweredInRow_;
    }
    if (step.read) {
        sideCallSince_ = now;
        lastReadSent_ = now;
    }
    if (step.cancel)
        cancelSent_ = true;
    if (step.sayServerUndoing)
        saidUndoing_ = true;
    if (step.sayOutcomeBeingChecked)
        saidChecked_ = true;
    if (step.cut)
        cutAt_ = now;
    if (step.wake)
        lastWake_ = now;
}

WatchCourse::Step decide(const WatchCourse& c, const WatchCourse::Work& work, WatchCourse::Time now,
                         const WatchLimits& limits)
{
    using Phase = WatchCourse::Phase;
    WatchCourse::Step step;
    if (c.phase_ == Phase::Idle || !work.running)
        return step;
    const auto since = [&](const std::optional<WatchCourse::Time>& moment) {
        // A moment that never came counts as endlessly long ago: the first reading is due at once,
        // and a server not yet heard from passes any silence limit.
        return moment ? now - *moment : WatchCourse::Clock::duration::max();
    };
    const std::optional<Duration>& waited = work.callWaiting;

    // Once cut, nothing but the call's end is waited for; a call begun
    // since the cut is another's.
    if (c.cutAt_) {
        // Cut 5 s ago, a call waiting 7 s is the one that was cut and may be woken; one waiting 2
        // s began afterwards and is left alone.
        const bool cutCallWaits = waited && *waited >= since(c.cutAt_);
        step.wake = cutCallWaits && since(c.cutAt_) >= limits.wakeEvery && since(c.lastWake_) >= limits.wakeEvery;
        return step;
    }
    const auto endAndCut = [&](bool onlyIfIdle) {
        step.sayOutcomeBeingChecked = !c.saidChecked_;
        step.endAttachment = work.attachment != 0;
        step.endOnlyIfIdle = onlyIfIdle;
        step.cut = true;
        return step;
    };

    if (c.phase_ == Phase::Closing) {
        // Closing returns here either way, so no readings or cancels are asked for any more.
        if (since(c.closingSince_) >= limits.stopSilence) {
            step.endAttachment = work.attachment != 0;
            step.endOnlyIfIdle = false;
            step.cut = true;
        }
        return step;
    }

    // The side link: a call unanswered leaves it.
    if (c.sideCallSince_ && since(c.sideCallSince_) >= limits.sideAnswer) {
        step.leaveSideLink = true;
        step.sideUnanswered = true;
    }
    // took() has not yet counted the call given up in this very step, so it is added here: one
    // before and this one make two.
    const int unanswered = c.unansweredInRow_ + (step.sideUnanswered ? 1 : 0);
    // A fresh link unanswered too, and nothing heard for as long as the
    // work's call has waited: the server is silent.
    if (unanswered >= 2 && waited && *waited >= limits.silentAfter && since(c.lastHeard_) >= limits.silentAfter) {
        step.sayOutcomeBeingChecked = !c.saidChecked_;
        step.cut = true;
        return step;
    }

    const bool idleInRow = c.idleInRow_ >= 2;
    if (c.stoppedAt_) {
        const auto sinceStop = since(c.stoppedAt_);
        if (!c.heardSinceStop_ && sinceStop >= limits.stopSilence) {
            step.cut = true;
            return step;
        }
        // No return here: this only tells the user, and the same step may still read, cancel or
        // cut.
        if (!c.readSinceStop_ && c.readingsBeforeStop_ > 0 && sinceStop >= limits.linksSilentAfterStop)
            step.sayOutcomeBeingChecked = !c.saidChecked_;
        if (c.phase_ == Phase::Running) {
            step.sayServerUndoing = c.heardSinceStop_ && !c.saidUndoing_;
            if (sinceStop >= limits.shownIdleBelievedAfter && idleInRow && waited &&
                since(c.idleSince_) >= limits.idleAfterStopFor)
                return endAndCut(false);
            if (sinceStop >= limits.stopUndoing)
                return endAndCut(false);
        } else if (sinceStop >= limits.stopUndoing) {
            // A commit is never ended from outside.
            step.cut = true;
            return step;
        }
    }
    // Reached with or without a stop, since a stop does not change how a lost commit answer is
    // recognised.
    if (c.phase_ == Phase::Committing && idleInRow && waited && *waited >= limits.shownIdleBelievedAfter)
        return endAndCut(true);
    if (c.phase_ == Phase::Running && !c.stoppedAt_ && idleInRow && waited && *waited >= limits.answerLostAfter)
        return endAndCut(true);

    // While the attachment number is still 0 the cancel is not marked as sent, so it goes out once
    // the number is known.
    step.cancel = c.stoppedAt_ && !c.cancelSent_ && c.phase_ == Phase::Running && work.attachment != 0;
    // A link left in this step no longer blocks: the next reading can go out at once on a fresh
    // one.
    const bool sideFree = !c.sideCallSince_ || step.leaveSideLink;
    const bool refusedLately = c.refusedAt_ && since(c.refusedAt_) < limits.silentAfter;
    step.read = sideFree && work.attachment != 0 && !refusedLately && since(c.lastReadSent_) >= limits.readingEvery;
    return step;
}
