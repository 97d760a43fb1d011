/*
 * Ties each stop to one job by its number, under a lock shared by the session's thread and those
 * that ask for the stop.
 */
#include "engine/session/JobStops.h"

#include "db/Connection.h"
#include "engine/session/SessionErrors.h"

void JobStops::begin(std::uint64_t job)
{
    const std::lock_guard lock(guard_);
    runningJob_ = job;
    aborted_ = false;
    if (cancellationSent_ && stoppedJob_ != job) {
        // Sent when nothing ran: it must not fall on this job's statements.
        try {
            connection_.clearCancellation();
        } catch (...) {
            // Gone with the connection.
        }
        cancellationSent_ = false;
    }
}

void JobStops::requestStop(std::uint64_t job)
{
    // Held through the cancellation, so that begin() cannot start the next job between the check
    // and the call.
    const std::lock_guard lock(guard_);
    if (job != runningJob_ || stoppedJob_ == job)
        return;
    stoppedJob_ = job;
    cancellationSent_ = true;
    connection_.cancelRunningStatement();
}

void JobStops::abort()
{
    aborted_ = true;
    connection_.abort();
}

void JobStops::wakeWaitingCall()
{
    connection_.wakeWaitingCall();
}

bool JobStops::stopRequested()
{
    const std::lock_guard lock(guard_);
    // Both numbers start at 0, which would otherwise read as a stop.
    return stoppedJob_ == runningJob_ && runningJob_ != 0;
}

void JobStops::throwIfStopped()
{
    if (stopRequested())
        throw StoppedByUser();
}
