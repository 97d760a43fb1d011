#include "engine/CopyController.h"
#include "engine/CopyControllerJobs.h"

// "Historique…": the journal's list, then the state of the run it shows.

void CopyController::readHistory()
{
    if (closing_)
        return;
    using Attempt = OnLiveConnection<History>;
    run<Attempt>(
        [localCentre = localCentre_](PlanningSession& session) {
            return onLiveConnection<History>(session, localCentre,
                                             [&](const std::string&) { return session.readHistory(kHistoryLength); });
        },
        [this](const Outcome<Attempt>& outcome) {
            const std::optional<History> history = landed(outcome, RunTexts::historyTexts(), std::string());
            if (history)
                emit historyRead(*history);
        });
}

void CopyController::readRunState(std::int64_t journalId)
{
    if (closing_)
        return;
    using Attempt = OnLiveConnection<std::int64_t>;
    run<Attempt>(
        [journalId, localCentre = localCentre_](PlanningSession& session) {
            return onLiveConnection<std::int64_t>(
                session, localCentre, [&](const std::string&) { return session.readStillAsMade(journalId); });
        },
        [this, journalId](const Outcome<Attempt>& outcome) {
            // Not read (the link lost, say): the run's state stays unknown,
            // and its undo, which counts for itself, is not offered.
            std::optional<std::int64_t> still;
            if (!outcome.error && outcome.value && takeReconnection(outcome.value->reconnected))
                still = outcome.value->result;
            emit runStateRead(journalId, still);
        });
}
