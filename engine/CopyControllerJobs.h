#pragma once

// How the controller runs its jobs and takes their results, for the files
// that hold its operations.
#include "engine/CopyController.h"
#include "engine/control/Failures.h"
#include "engine/control/OnLiveConnection.h"
#include "engine/control/SessionWorker.h"
#include "engine/watch/WorkWatch.h"

template <typename Result>
void CopyController::run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done)
{
    if (jobs_++ == 0)
        emit busyChanged(true);
    lastJob_ = worker_->run<Result>(std::move(job), [this, done = std::move(done)](const Outcome<Result>& outcome) {
        --jobs_;
        watch_->workEnded();
        done(outcome);
        // Unless what it said started the next work.
        if (jobs_ == 0)
            watch_->forget();
        if (closing_ && !closeStarted_ && jobs_ == 0)
            closeSession();
        if (jobs_ == 0)
            emit busyChanged(false);
    });
}

template <typename T>
std::optional<T> CopyController::landed(const Outcome<OnLiveConnection<T>>& outcome, const RunTexts::WorkTexts& texts,
                                        const std::string& centre)
{
    if (outcome.error) {
        report(describeFailure(outcome.error, texts, centre));
        return std::nullopt;
    }
    if (!takeReconnection(outcome.value->reconnected))
        return std::nullopt;
    return outcome.value->result;
}
