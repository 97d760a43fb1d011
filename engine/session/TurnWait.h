#pragma once

#include "engine/model/SessionResults.h"

#include <chrono>
#include <functional>
#include <string>

namespace db {
class Transaction;
}
class RunningJob;

// Takes the local centre's turn in the run's transaction, which keeps it
// until it ends, trying again every 100 ms while another workstation holds
// it: says WaitingForTurn once, then TurnTaken; throws TurnNotFree past the
// limit, and StoppedByUser when stopped meanwhile.
void waitForTurn(db::Transaction& transaction, const std::string& workstation, std::chrono::seconds limit,
                 const std::function<void(SessionNotice)>& notify, RunningJob& job);
