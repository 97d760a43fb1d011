/*
 * Turns the termination signals into calls of one shared handler: they are blocked in the first
 * thread, hence in those it starts, and a detached thread takes them one at a time with sigwait.
 * holdEndRequests() has to run first, since a thread that left them unblocked could receive them
 * in sigwait's place.
 */
#include "platform/EndRequests.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace platform {

namespace {

sigset_t endSignals()
{
    sigset_t waitedFor;
    sigemptyset(&waitedFor);
    sigaddset(&waitedFor, SIGTERM);
    sigaddset(&waitedFor, SIGINT);
    sigaddset(&waitedFor, SIGHUP);
    return waitedFor;
}

std::mutex guard;
std::function<void()> requested;

}  // namespace

void holdEndRequests()
{
    const sigset_t waitedFor = endSignals();
    pthread_sigmask(SIG_BLOCK, &waitedFor, nullptr);
}

void watchEndRequests(std::function<void()> onRequest)
{
    {
        const std::lock_guard lock(guard);
        requested = std::move(onRequest);
    }
    static std::once_flag started;
    std::call_once(started, [] {
        // Lives until the process ends, waiting in sigwait.
        std::thread([] {
            const sigset_t waitedFor = endSignals();
            for (;;) {
                int number = 0;
                if (sigwait(&waitedFor, &number) != 0)
                    continue;
                // Held during the call, so that a replaced handler is no longer running once
                // watchEndRequests() returns; a handler that called watchEndRequests() itself
                // would lock this mutex twice.
                const std::lock_guard lock(guard);
                if (requested)
                    requested();
            }
        }).detach();
    });
}

}  // namespace platform
