#pragma once

#include <chrono>

// Every limit the tool waits out while it works with the server, in one
// place: the program runs with these; a test of a limit passes short ones.
// docs/safe-copying.md says each outcome within these bounds.

// What watches the work while the server does it (WatchCourse).
struct WatchLimits {
    using Duration = std::chrono::milliseconds;
    // How often the watch decides its next step.
    Duration tick{100};
    // How often the progress is read on the side link.
    Duration readingEvery{500};
    // A side call (a reading, a cancel, an end, the connecting) given up
    // after this long: its link is left, a fresh one made for the next.
    Duration sideAnswer{5000};
    // A call that has waited this long while two readings in a row find its
    // attachment idle, nothing of it moving, has lost its answer.
    Duration answerLostAfter{3000};
    // With no answer on any side link for this long while the work's call
    // has waited as long, and a fresh link unanswered too, the server is
    // silent.
    Duration silentAfter{8000};
    // After "Arrêter", or once the program closes: the link is cut when the
    // server has said nothing for this long.
    Duration stopSilence{5000};
    // After "Arrêter", an undo the server is seen doing is waited for this
    // long at most.
    Duration stopUndoing{120000};
    // A commit runs no statement, and the undo that follows a stop is not
    // always shown either: shown idle, either is believed only once it has
    // gone on this long (since the commit was sent, or since the stop).
    Duration shownIdleBelievedAfter{15000};
    // After "Arrêter", the attachment must also have been shown idle this
    // long in a row: an undo just over may still be answering.
    Duration idleAfterStopFor{10000};
    // Readings came before "Arrêter" and none since for this long: the
    // tool's links are held; that the outcome is checked is said at once.
    Duration linksSilentAfterStop{4000};
    // A call whose link was cut is woken this often until it returns.
    Duration wakeEvery{1000};
};

// What the session's thread waits out.
struct SessionLimits {
    // Connecting gives up on a server silent for this long.
    int connectSeconds = 15;
    // A run or an undo waits this long for another workstation's turn.
    std::chrono::seconds turn{30};
    // A run whose commit went unanswered is looked for this long after the
    // commit was sent; its attachment, still uncommitted then, is ended.
    std::chrono::seconds lostCommit{30};
    // Connecting while it is looked for gives up after this long, and asks
    // again.
    int settlingConnectSeconds = 5;
    // Once its attachment is ended, the server rolls the work back within
    // this long.
    std::chrono::seconds afterEnding{10};
    // A commit shown idle is ended as lost only once it has waited this
    // long (WatchLimits::shownIdleBelievedAfter).
    std::chrono::milliseconds shownIdleBelievedAfter{15000};
};

struct WorkLimits {
    WatchLimits watch;
    SessionLimits session;
    // The close and the termination signals end the program within ten
    // seconds whatever the server does: the session is said closed by then.
    std::chrono::milliseconds closeWithin{9000};
};
