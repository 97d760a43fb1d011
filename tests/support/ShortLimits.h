#pragma once

#include "engine/model/WorkLimits.h"

namespace testsupport {

// The program's limits made short, for the tests of a limit: each in the
// same order against the others as the program's own (the tests rely on
// that, not on a value), long against a loopback server's answers.
inline WorkLimits shortLimits()
{
    using namespace std::chrono_literals;
    WorkLimits limits;
    WatchLimits& watch = limits.watch;
    watch.tick = 20ms;
    watch.readingEvery = 100ms;
    watch.sideAnswer = 1500ms;
    watch.answerLostAfter = 1000ms;
    watch.silentAfter = 2500ms;
    watch.stopSilence = 1500ms;
    watch.stopUndoing = 40s;
    watch.shownIdleBelievedAfter = 3s;
    watch.idleAfterStopFor = 1500ms;
    watch.linksSilentAfterStop = 1200ms;
    watch.wakeEvery = 300ms;
    SessionLimits& session = limits.session;
    session.connectSeconds = 3;
    session.turn = 5s;
    session.lostCommit = 8s;
    session.settlingConnectSeconds = 2;
    session.afterEnding = 5s;
    session.shownIdleBelievedAfter = 3s;
    limits.closeWithin = 3s;
    return limits;
}

}  // namespace testsupport
