#pragma once

#include "duplication/Monitoring.h"
#include "engine/model/WorkLimits.h"

#include <chrono>
#include <cstdint>
#include <optional>

// The course of the watch over work on the server: one phase, one record of
// what was last heard from the server and of what the watch has done, and
// one function, decide(), that tells the next step from them, what the
// session's side shows now, and the time. Nothing here reads a clock, waits
// or talks to the server: the watch that drives it (WorkWatch) passes the
// time and what it sees, does what decide() says, and tells it so (took()).
// So every limit can be tested in virtual time.
//
// What it decides, the limits in WatchLimits:
// - Readings of the work's attachment on the side link, every readingEvery;
//   a side call unanswered for sideAnswer leaves that link, and the next
//   call goes on a fresh one. A refusal is an answer: asked again only
//   after silentAfter.
// - Running: a call that has waited answerLostAfter while two readings in a
//   row, taken once it had waited a second, show its attachment idle and
//   unmoving has lost its answer: said checked, the attachment ended if
//   idle, the link cut. Committing: the same once the commit has waited
//   shownIdleBelievedAfter (a commit runs no statement).
// - Nothing heard for silentAfter while the call has waited as long, and a
//   fresh side link unanswered too: the server is silent, the link cut.
// - "Arrêter": the work's statements cancelled on a fresh link (unless it
//   commits), as what "Arrêter" sends through the work's own link may never
//   arrive; the server heard from since (that link, or a reading): said
//   undoing; readings before but none since for linksSilentAfterStop: the
//   tool's links are held, said checked; nothing heard for stopSilence:
//   the link cut. Shown idle, the stopped work is
//   believed lost only shownIdleBelievedAfter after the stop and once idle
//   for idleAfterStopFor in a row (an undo is shown busy while it runs);
//   then, and at stopUndoing whatever is shown, its attachment is ended on
//   the server (a stop wants its work rolled back) and the link cut. What
//   other clients do in the database is never looked at.
// - Closing: the link cut after stopSilence if the work goes on.
// - Once cut, the call is woken every wakeEvery until it returns.
class WatchCourse {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    using Duration = std::chrono::milliseconds;

    enum class Phase {
        Idle,        // nothing watched
        Running,     // a job's statements: a copy's or an undo's, or one being stopped
        Committing,  // its commit
        Closing,     // the program closes: the work goes, one way or the other
    };

    // What the session's side shows at that moment.
    struct Work {
        bool running = false;                 // a job is on its way to the server
        long long attachment = 0;             // the server's number of its attachment; 0: none
        std::optional<Duration> callWaiting;  // its call on the way, none between calls
    };

    // The next step: all that is to be done now.
    struct Step {
        bool read = false;            // a reading of the work's attachment on the side link
        bool cancel = false;          // its statements cancelled, on a fresh link of its own
        bool leaveSideLink = false;   // the side link given up; the next call on a fresh one
        bool sideUnanswered = false;  // because its call went unanswered
        bool sayServerUndoing = false;
        bool sayOutcomeBeingChecked = false;
        bool endAttachment = false;  // ended on the server, from the side link
        bool endOnlyIfIdle = true;
        bool cut = false;   // the work's link
        bool wake = false;  // the call cut
    };

    // A copy or an undo begins; its commit.
    void watch();
    void committing();
    // "Arrêter": a job not watched so far (the question's counts, say) is
    // watched from now on.
    void stopped(Time now);
    // The program closes (the work stopped first, or the session's own
    // closing): from now on.
    void closing(Time now);
    // The job ended: nothing is watched.
    void ended();

    // The side link brought back a reading of that attachment; the work's
    // call had then waited that long.
    void heard(Time now, long long attachment, const duplication::RowsWritten& rows,
               std::optional<Duration> callWaiting);
    // The server refused what the side link asked (the connection, or the
    // reading): it answers, but tells nothing of the work.
    void refused(Time now);
    // The cancel's link brought an answer (a reading, or a refusal).
    void cancelAnswered(Time now);
    // The cancel's link went unanswered or failed: it may never have reached
    // the server, and is sent again on a fresh one.
    void cancelLost();
    // The side link's connection failed: given up.
    void sideLost();
    // What the watch did of decide()'s step.
    void took(const Step& step, Time now);

    Phase phase() const { return phase_; }
    // "Arrêter" was pressed: the progress is not said meanwhile.
    bool stopping() const { return stoppedAt_.has_value(); }
    // A side call is on its way.
    bool sideCalling() const { return sideCallSince_.has_value(); }

    friend Step decide(const WatchCourse& course, const Work& work, Time now, const WatchLimits& limits);

private:
    Phase phase_ = Phase::Idle;
    std::optional<Time> stoppedAt_;
    std::optional<Time> closingSince_;
    // The side link: the call on its way, side links given up in a row
    // without an answer since, the last refusal, the cancel sent.
    std::optional<Time> sideCallSince_;
    int unansweredInRow_ = 0;
    std::optional<Time> refusedAt_;
    bool cancelSent_ = false;
    std::optional<Time> lastReadSent_;
    // What was heard: when last, whether since the stop, how many readings
    // before it; the attachment last read and its pages then; the idle
    // readings in a row, and since when.
    std::optional<Time> lastHeard_;
    bool heardSinceStop_ = false;
    int readings_ = 0;
    int readingsBeforeStop_ = 0;
    bool readSinceStop_ = false;
    long long lastAttachment_ = 0;
    std::int64_t lastActivity_ = 0;
    int idleInRow_ = 0;
    std::optional<Time> idleSince_;
    // What was done.
    bool saidUndoing_ = false;
    bool saidChecked_ = false;
    std::optional<Time> cutAt_;
    std::optional<Time> lastWake_;
};

WatchCourse::Step decide(const WatchCourse& course, const WatchCourse::Work& work, WatchCourse::Time now,
                         const WatchLimits& limits);
