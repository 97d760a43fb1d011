#pragma once

#include "engine/calls/CallThread.h"
#include "engine/model/SessionResults.h"
#include "engine/model/WorkLimits.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PlanningSession;
class RunningJob;

// Each job begins by telling the session its number: a stop names it.
void beginJob(PlanningSession& session, std::uint64_t job);

// The result of a job: its value, or the error it threw.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The value; rethrows the job's error.
    const T& get() const
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }
};

// Runs the database work on a thread of its own (CallThread), one job at a
// time in the order given, so that the window never waits on the server.
// Each result comes back on the thread that owns the worker. The session
// lives here and is used by that thread alone, but for its running job,
// which other threads reach (runningJob()).
class SessionWorker {
public:
    explicit SessionWorker(const SessionLimits& limits);
    // A job still on its way is left behind with the session.
    ~SessionWorker();
    SessionWorker(const SessionWorker&) = delete;
    SessionWorker& operator=(const SessionWorker&) = delete;

    // Returns the job's number, by which a stop names it.
    template <typename Result>
    std::uint64_t run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done);

    RunningJob& runningJob();
    // What the session says while a job goes on, on the owner's thread.
    void onNotice(std::function<void(SessionNotice)> noticed) { noticed_ = std::move(noticed); }

private:
    std::shared_ptr<PlanningSession> session_;
    CallThread thread_;
    std::uint64_t lastJob_ = 0;
    std::function<void(SessionNotice)> noticed_;
};

template <typename Result>
std::uint64_t SessionWorker::run(std::function<Result(PlanningSession&)> job,
                                 std::function<void(const Outcome<Result>&)> done)
{
    const std::uint64_t number = ++lastJob_;
    thread_.post(
        [session = session_, number, job = std::move(job), done = std::move(done)]() mutable -> std::function<void()> {
            auto outcome = std::make_shared<Outcome<Result>>();
            try {
                beginJob(*session, number);
                outcome->value = job(*session);
            } catch (...) {
                outcome->error = std::current_exception();
            }
            return [outcome, done = std::move(done)] { done(*outcome); };
        });
    return number;
}
