#pragma once

#include "engine/model/Progress.h"
#include "engine/model/WorkLimits.h"
#include "engine/settings/ConnectionSettings.h"
#include "engine/watch/ProgressEstimate.h"
#include "engine/watch/SideLink.h"
#include "engine/watch/WatchCourse.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RunningJob;

// Watches the work while the server does it: its course (WatchCourse)
// decides, at every tick, from what the session's side shows and what the
// side link (SideLink) brought back; this does what it decides: reads, on
// the side link, how far a copy or an undo has got (progressed()), cancels
// and ends the work's attachment on the server, says that the server undoes
// what a stopped work did or that the outcome is being checked, cuts the
// work's link and wakes its call until it returns. A side link given up is
// cut, woken until its call returns, and left behind if it never does.
class WorkWatch : public QObject {
    Q_OBJECT
public:
    // job: the session's running job, reached from this thread; running:
    // whether a job is on its way to the server.
    WorkWatch(RunningJob& job, std::function<bool()> running, const WatchLimits& limits, QObject* parent = nullptr);
    ~WorkWatch() override;

    // Where the server is, its password scrambled.
    void setSettings(const ConnectionSettings& settings) { settings_ = settings; }
    // A copy or an undo begins, toDo rows to insert or to update.
    void watchRows(std::int64_t toDo, bool updates);
    // The work's commit is on its way.
    void committing();
    // "Arrêter" was pressed.
    void stopPressed();
    // The program closes, or the session's own closing begins: the link is
    // cut unless the work ends soon.
    void closing();
    // The job ended: nothing is watched; its progress said full when it went
    // to its end (finished()), or not told any more (forget()).
    void workEnded();
    void finished();
    void forget() { estimate_.reset(); }

signals:
    void progressed(const Progress& progress);
    // After "Arrêter": the server answers, busy undoing what the work did.
    void serverUndoing();
    // The link no longer answers for the work: what became of it is checked.
    void outcomeBeingChecked();

private:
    void tick();
    void take(const WatchCourse::Step& step);
    void heard(const SideLink::Answer& answer, std::uint64_t link);
    SideLink& side();
    // Connecting on a side link gives up after that long.
    int sideAnswerSeconds() const;
    void leaveSide(bool giveUp);

    RunningJob& job_;
    std::function<bool()> running_;
    WatchLimits limits_;
    ConnectionSettings settings_;
    WatchCourse course_;
    std::unique_ptr<SideLink> side_;
    // Answers of links left since are not taken.
    std::uint64_t sideNumber_ = 0;
    // Links left, until their calls are over; woken meanwhile.
    std::vector<std::unique_ptr<SideLink>> leaving_;
    std::optional<ProgressEstimate> estimate_;
    bool updates_ = false;
    bool unknownSaid_ = false;
    WatchCourse::Time leavingWoken_{};
    QTimer ticks_;
};
