#include "app/TerminationSignals.h"

#include <QMetaObject>
#include <QObject>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

sigset_t terminationSignals()
{
    sigset_t waitedFor;
    sigemptyset(&waitedFor);
    sigaddset(&waitedFor, SIGTERM);
    sigaddset(&waitedFor, SIGINT);
    sigaddset(&waitedFor, SIGHUP);
    return waitedFor;
}

std::mutex receiverGuard;
QObject* receiver = nullptr;

}  // namespace

void blockTerminationSignals()
{
    const sigset_t waitedFor = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &waitedFor, nullptr);
}

TerminationWatcher::TerminationWatcher(QObject* target)
{
    {
        const std::lock_guard guard(receiverGuard);
        receiver = target;
    }
    static std::once_flag started;
    std::call_once(started, [] {
        // Lives until the process ends, waiting in sigwait.
        std::thread([] {
            const sigset_t waitedFor = terminationSignals();
            for (;;) {
                int number = 0;
                if (sigwait(&waitedFor, &number) != 0)
                    continue;
                const std::lock_guard guard(receiverGuard);
                if (receiver)
                    QMetaObject::invokeMethod(receiver, "quitAsRequested", Qt::QueuedConnection);
            }
        }).detach();
    });
}

TerminationWatcher::~TerminationWatcher()
{
    const std::lock_guard guard(receiverGuard);
    receiver = nullptr;
}
