/*
 * Carries a stop or a cut from other threads to the job on the session's thread. begin() records
 * the job's number, stop() acts only if that number still runs, and the job sees the request
 * through throwIfStopped(). guard_ keeps the numbers and the cancellation flag consistent; cut()
 * and wake() do not take it.
 */
#include "engine/session/RunningJob.h"

#include "db/Connection.h"
#include "engine/session/SessionErrors.h"
#include "engine/session/SessionLink.h"

void RunningJob::begin(std::uint64_t job)
{
    const std::lock_guard lock(guard_);
    runningJob_ = job;
    cut_ = false;
    // After stop(7), begin(8) finds 7 != 8 and clears the cancellation.
    if (cancellationSent_ && stoppedJob_ != job) {
        // Sent when nothing ran: it must not fall on this job's statements.
        try {
            link_.connection().clearCancellation();
        } catch (...) {
            // Gone with the connection.
        }
        cancellationSent_ = false;
    }
}

long long RunningJob::attachment() const
{
    return link_.attachmentId();
}

std::optional<std::chrono::milliseconds> RunningJob::callWaitingFor() const
{
    return link_.callWaitingFor();
}

void RunningJob::stop(std::uint64_t job)
{
    const std::lock_guard lock(guard_);
    if (job != runningJob_ || stoppedJob_ == job)
        return;
    stoppedJob_ = job;
    cancellationSent_ = true;
    link_.connection().cancelRunningStatement();
}

void RunningJob::cut()
{
    cut_ = true;
    link_.connection().abort();
}

void RunningJob::wake()
{
    link_.connection().wakeWaitingCall();
}

bool RunningJob::stopRequested()
{
    const std::lock_guard lock(guard_);
    // Both numbers start at 0, which would otherwise pass for a stop.
    return stoppedJob_ == runningJob_ && runningJob_ != 0;
}

void RunningJob::throwIfStopped()
{
    if (stopRequested())
        throw StoppedByUser();
}
