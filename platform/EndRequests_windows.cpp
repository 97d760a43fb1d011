/*
 * Passes the console's closing events to the last handler given, on the system's own thread; the
 * control routine is installed once, and later calls only replace what it calls.
 */
#include "platform/EndRequests.h"

#include <mutex>
#include <windows.h>

namespace platform {

namespace {

std::mutex guard;
std::function<void()> requested;

// Called on a thread the system makes for it.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
        const std::lock_guard lock(guard);
        if (requested)
            requested();
        // TRUE stops the search for other handlers: for Ctrl+C and Ctrl+Break, the default one
        // would end the process.
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

void holdEndRequests() {}

void watchEndRequests(std::function<void()> onRequest)
{
    {
        const std::lock_guard lock(guard);
        requested = std::move(onRequest);
    }
    static std::once_flag installed;
    std::call_once(installed, [] { SetConsoleCtrlHandler(onConsoleEvent, TRUE); });
}

}  // namespace platform
