#include "app/TerminationSignals.h"

#include "platform/EndRequests.h"

#include <QMetaObject>
#include <QObject>
#include <mutex>

namespace {

std::mutex receiverGuard;
QObject* receiver = nullptr;

}  // namespace

void blockTerminationSignals()
{
    platform::holdEndRequests();
}

TerminationWatcher::TerminationWatcher(QObject* target)
{
    {
        const std::lock_guard guard(receiverGuard);
        receiver = target;
    }
    platform::watchEndRequests([] {
        const std::lock_guard guard(receiverGuard);
        if (receiver)
            QMetaObject::invokeMethod(receiver, "quitAsRequested", Qt::QueuedConnection);
    });
}

TerminationWatcher::~TerminationWatcher()
{
    const std::lock_guard guard(receiverGuard);
    receiver = nullptr;
}
