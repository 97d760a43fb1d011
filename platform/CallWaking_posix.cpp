/*
 * Wakes a thread by sending it a signal whose empty handler is installed at the first use, so that
 * a blocking call there fails with EINTR instead of waiting on.
 */
#include "platform/CallWaking.h"

#include <csignal>
#include <pthread.h>

namespace platform {

namespace {

static_assert(sizeof(pthread_t) <= sizeof(ThreadToken));

int wakeSignal()
{
    static const int number = [] {
        // SIGRTMIN is known only at run time: the C library keeps the first real-time signals for
        // itself.
        const int chosen = SIGRTMIN + 5;
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(chosen, &action, nullptr);
        return chosen;
    }();
    return number;
}

}  // namespace

ThreadToken currentThread()
{
    return static_cast<ThreadToken>(pthread_self());
}

void wakeThread(ThreadToken thread)
{
    pthread_kill(static_cast<pthread_t>(thread), wakeSignal());
}

}  // namespace platform
