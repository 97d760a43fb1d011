#pragma once

#include <cstdint>

// Waking a thread from the system call it waits in, so that the code there
// looks again at what it waits on: the client library's wait on a socket
// that was closed under it, which nothing else tells.
namespace platform {

// A thread, as another names it to wake it.
using ThreadToken = std::uint64_t;
ThreadToken currentThread();

// The thread must be alive and stay so meanwhile. A real-time signal whose
// handler does nothing, installed without SA_RESTART (POSIX); the cancel of
// its synchronous input and output (Windows). Either makes that call fail
// or return, and the client library look at its socket again.
void wakeThread(ThreadToken thread);

}  // namespace platform
