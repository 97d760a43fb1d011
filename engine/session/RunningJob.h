#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

class SessionLink;

// The job running on the session's thread, as other threads reach it: the
// attachment it works on and how long its call has waited (what the watch
// looks at), "Arrêter" for that job only, and the cut of its link. A stop
// that comes once its job is over is left alone, and a cancellation the
// server got when nothing ran is cleared before the next job.
class RunningJob {
public:
    explicit RunningJob(SessionLink& link) : link_(link) {}

    // On the session's thread, as each job begins.
    void begin(std::uint64_t job);

    // From any thread. The server's number of the job's attachment; 0 when
    // not connected.
    long long attachment() const;
    // How long the call now on its way has waited; none between calls.
    std::optional<std::chrono::milliseconds> callWaitingFor() const;
    // Cancels the running statement when that job runs.
    void stop(std::uint64_t job);
    // Cuts the link under the running job: its call fails at once with a
    // network error (ServerNotAnswering).
    void cut();
    // The call the job waits in looks at its link again: after cut(), one
    // that was never told ends then.
    void wake();

    bool stopRequested();
    // Throws StoppedByUser when the running job was asked to stop.
    void throwIfStopped();
    // The link was cut under the running job.
    bool wasCut() const { return cut_; }

private:
    SessionLink& link_;
    std::mutex guard_;
    std::uint64_t runningJob_ = 0;
    std::uint64_t stoppedJob_ = 0;
    bool cancellationSent_ = false;
    std::atomic<bool> cut_{false};
};
