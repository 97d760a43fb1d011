#pragma once

#include <functional>

// How the program is asked to end, other than by its window's close box.
namespace platform {

// Called first in main, before any thread exists. POSIX: SIGTERM, SIGINT
// and SIGHUP are blocked in every thread (threads inherit the mask), for
// the Firebird client installs handlers of its own for the first two, which
// would shut the connection down while the window stays up.
void holdEndRequests();

// Calls onRequest, from a thread of its own, each time the program is asked
// to end: POSIX, SIGTERM, SIGINT or SIGHUP; Windows, a console's Ctrl+C,
// Ctrl+Break or close, a log-off or shut-down. For as long as the process
// lives; the last onRequest given is the one called.
void watchEndRequests(std::function<void()> onRequest);

}  // namespace platform
