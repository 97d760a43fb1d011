#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace db {
class Connection;
}

// Which job runs on the session's thread and which one a stop was meant for,
// so that "Arrêter" reaches only its own job: a stop that comes once that
// job is over is left alone, and a cancellation the server got when nothing
// ran is cleared before the next job.
class JobStops {
public:
    explicit JobStops(db::Connection& connection) : connection_(connection) {}

    // On the session's thread, as each job begins.
    void begin(std::uint64_t job);
    // From any thread: cancels the running statement when that job runs.
    void requestStop(std::uint64_t job);
    // From any thread: cuts the link under the running job.
    void abort();
    // From any thread: the call the running job waits in looks at its link
    // again.
    void wakeWaitingCall();

    bool stopRequested();
    // Throws StoppedByUser when the running job was asked to stop.
    void throwIfStopped();
    // The link was cut under the running job.
    bool aborted() const { return aborted_; }

private:
    db::Connection& connection_;
    std::mutex guard_;
    std::uint64_t runningJob_ = 0;
    std::uint64_t stoppedJob_ = 0;
    bool cancellationSent_ = false;
    std::atomic<bool> aborted_{false};
};
