/*
 * Names threads by their system identifier and wakes one by cancelling the synchronous input or
 * output it waits in.
 */
#include "platform/CallWaking.h"

#include <windows.h>

namespace platform {

ThreadToken currentThread()
{
    return GetCurrentThreadId();
}

void wakeThread(ThreadToken thread)
{
    HANDLE handle = OpenThread(THREAD_TERMINATE, FALSE, static_cast<DWORD>(thread));
    if (!handle)
        return;
    CancelSynchronousIo(handle);
    CloseHandle(handle);
}

}  // namespace platform
