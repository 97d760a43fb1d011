/*
 * Polls for the turn until it is taken, the limit passes or the job is stopped.
 */
#include "engine/session/TurnWait.h"

#include "engine/session/RunningJob.h"
#include "duplication/RunTurn.h"
#include "engine/session/SessionErrors.h"

#include <thread>

void waitForTurn(db::Transaction& transaction, const std::string& workstation, std::chrono::seconds limit,
                 const std::function<void(SessionNotice)>& notify, RunningJob& job)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    bool waited = false;
    while (!duplication::tryTakeTurn(transaction, workstation)) {
        if (!waited && notify)
            notify(SessionNotice::WaitingForTurn);
        waited = true;
        // Tested after a failed try, so even a limit of zero gets one attempt.
        if (Clock::now() >= deadline)
            throw TurnNotFree(limit.count());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Looked at after the sleep, so a stop asked meanwhile ends the wait before another try.
        job.throwIfStopped();
    }
    if (waited && notify)
        notify(SessionNotice::TurnTaken);
}
