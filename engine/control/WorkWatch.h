#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "engine/control/ProgressEstimate.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class AnswerWatch;
class ProgressWatch;
class StopEscalation;

// Everything that watches the work while the server does it, on
// connections of the tool's own: how far it has got (ProgressWatch), what
// "Arrêter" does (StopEscalation), and whether the server still works on the
// call the work waits for (AnswerWatch). An answer lost, or a server that
// says nothing, has the link cut: the work fails at once, and what became of
// it is then found out on a new connection. During a commit, or once
// "Arrêter" has cancelled the work, an attachment shown idle is believed only
// after duplication::kShownIdleBelievedAfter; after "Arrêter", not while the
// database's pages move either (up to the stop's two minutes).
class WorkWatch : public QObject {
    Q_OBJECT
public:
    struct Work {
        // Whether work is on its way to the server.
        std::function<bool()> running;
        // The server's number of the work's attachment, from any thread.
        std::function<long long()> attachment;
        // How long the work's call has waited for its answer; none between.
        std::function<std::optional<std::chrono::milliseconds>()> waitingFor;
    };
    WorkWatch(Work work, QObject* parent = nullptr);

    // Where the server is, its password scrambled.
    void setSettings(const ConnectionSettings& settings);
    // A copy or an undo begins, toDo rows to insert or to update.
    void watchRows(std::int64_t toDo, bool updates);
    // The work's commit is on its way.
    void committing();
    // "Arrêter" was pressed; closing: the program closes.
    void stopPressed();
    void closing();
    // Closing the session: the link is cut unless the server answers soon.
    void watchForSilence();
    // The work ended: whatever watched it stops; its progress said full
    // when it went to its end (finished).
    void workEnded();
    void finished();
    void forget();
    // A reading of the progress is on its way.
    bool reading() const;

    static constexpr int kReadingsAfterStopMs = 4000;

signals:
    void progressed(const Progress& progress);
    // After "Arrêter": the server answers, busy undoing what the work did.
    void serverUndoing();
    // The link no longer answers for the work: what became of it is checked.
    void outcomeBeingChecked();
    void cutLink();

private:
    void answerLost(long long attachment);
    void lookAgain(long long attachment, std::chrono::milliseconds after);
    // "Arrêter" was pressed, less than the stop's two minutes ago.
    bool withinStopsUndoing() const;
    void endLostWork(long long attachment);
    void linksSilentSinceStop();

    Work work_;
    ConnectionSettings settings_;
    StopEscalation* escalation_;
    ProgressWatch* progress_;
    AnswerWatch* answers_;
    // Readings since "Arrêter", and before it during this work.
    int readingsSinceStop_ = 0;
    int readings_ = 0;
    // Since when the server does work the monitoring does not see (the
    // commit, or the undo after a stop); each work its own round.
    std::optional<std::chrono::steady_clock::time_point> unseenSince_;
    // When "Arrêter" was pressed during this work; whether the attachment
    // shown idle is being looked at again.
    std::optional<std::chrono::steady_clock::time_point> stoppedAt_;
    bool lookingAgain_ = false;
    std::uint64_t round_ = 0;
};
