#pragma once

#include <QMetaObject>

class MainWindow;

// Being asked to end (SIGTERM, SIGINT, SIGHUP; on Windows a console's
// Ctrl+C or close; a log-off or a shut-down) ends the program the way the
// close box does (platform/EndRequests).

// Call first in main, before any thread exists: threads inherit the mask.
void blockTerminationSignals();

// Calls the window's quitAsRequested() on its own thread for each request,
// for as long as the watcher lives. A session's end asks first (Windows'
// log-off or shut-down, a desktop's session manager): work under way holds
// it back, and the system then names the program, while the window stops
// the work and closes; a window at rest lets it go on, and closes.
class TerminationWatcher {
public:
    explicit TerminationWatcher(MainWindow& window);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

private:
    QMetaObject::Connection sessionEnd_;
};
