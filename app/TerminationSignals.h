#pragma once

class QObject;

// Being asked to end (SIGTERM, SIGINT, SIGHUP; on Windows a console's
// Ctrl+C or close, a log-off) ends the program the way the close box does
// (platform/EndRequests).

// Call first in main, before any thread exists: threads inherit the mask.
void blockTerminationSignals();

// Calls the receiver's slot quitAsRequested() on its own thread for each
// request, for as long as the watcher lives.
class TerminationWatcher {
public:
    explicit TerminationWatcher(QObject* receiver);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;
};
