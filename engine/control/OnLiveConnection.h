#pragma once

#include "engine/session/PlanningSession.h"

#include <optional>
#include <string>

// Work done on a live connection, and what a reconnection found when one was
// needed; no result when that reconnection could not prepare.
template <typename T>
struct OnLiveConnection {
    std::optional<Preparation> reconnected;
    std::optional<T> result;
};

// The reconnection policy, on the session's thread. A connection that died
// since the last action is made again, once, before the work; so is one
// found gone before the work did anything (ConnectionFoundGone). The work
// gets the local centre of the connection it runs on. A stop asked while
// connecting again is honoured once the attempt ends.
template <typename T, typename Work>
OnLiveConnection<T> onLiveConnection(PlanningSession& session, const std::string& localCentre, Work work)
{
    OnLiveConnection<T> attempt;
    const auto centre = [&] { return attempt.reconnected ? attempt.reconnected->localCentre : localCentre; };
    const auto prepared = [&] { return !attempt.reconnected || attempt.reconnected->succeeded(); };
    const auto reconnect = [&] {
        try {
            std::optional<Preparation> found = session.reconnectIfLost();
            session.throwIfStopped();
            return found;
        } catch (const StoppedByUser&) {
            throw;
        } catch (...) {
            session.throwIfStopped();
            throw;
        }
    };
    attempt.reconnected = reconnect();
    if (!prepared())
        return attempt;
    try {
        attempt.result = work(centre());
    } catch (const ConnectionFoundGone&) {
        if (attempt.reconnected)
            throw;
        attempt.reconnected = reconnect();
        if (!prepared())
            return attempt;
        attempt.result = work(centre());
    }
    return attempt;
}
