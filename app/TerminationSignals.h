#pragma once

class QObject;

// SIGTERM, SIGINT and SIGHUP end the program the way the close box does. The
// Firebird client installs handlers of its own for the first two, which shut
// the connection down while the window stays up; so these signals are blocked
// in every thread from the very start, and one thread of ours waits for them.

// Call first in main, before any thread exists: threads inherit the mask.
void blockTerminationSignals();

// Calls the receiver's slot quitAsRequested() on its own thread for each
// signal, for as long as the watcher lives.
class TerminationWatcher {
public:
    explicit TerminationWatcher(QObject* receiver);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;
};
