#include "app/TerminationSignals.h"

#include "app/MainWindow.h"
#include "platform/EndRequests.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSessionManager>
#include <mutex>

namespace {

std::mutex receiverGuard;
MainWindow* receiver = nullptr;

// Work the session's end would cut, or a close that is still stopping it:
// a process killed then leaves a commit's outcome to be settled later.
bool holdsSessionEnd(MainWindow::State state)
{
    using State = MainWindow::State;
    switch (state) {
    case State::Preparing:
    case State::Copying:
    case State::Undoing:
    case State::ReadingHistory:
    case State::Stopping:
    case State::Closing:
    case State::Quitting:
        return true;
    default:
        return false;
    }
}

}  // namespace

void blockTerminationSignals()
{
    platform::holdEndRequests();
}

TerminationWatcher::TerminationWatcher(MainWindow& window)
{
    {
        const std::lock_guard guard(receiverGuard);
        receiver = &window;
    }
    platform::watchEndRequests([] {
        const std::lock_guard guard(receiverGuard);
        if (receiver)
            QMetaObject::invokeMethod(receiver, "quitAsRequested", Qt::QueuedConnection);
    });
    // Asked from inside the system's message: the window's end is queued.
    sessionEnd_ =
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
            if (window.state() == MainWindow::State::Closed)
                return;
            if (holdsSessionEnd(window.state()) && manager.allowsInteraction())
                manager.cancel();
            QMetaObject::invokeMethod(&window, &MainWindow::quitAsRequested, Qt::QueuedConnection);
        });
}

TerminationWatcher::~TerminationWatcher()
{
    QObject::disconnect(sessionEnd_);
    const std::lock_guard guard(receiverGuard);
    receiver = nullptr;
}
