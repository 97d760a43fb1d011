#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "engine/control/ProgressEstimate.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class RunMonitor;

// How far a copy or an undo has got, as the window is told it: the rows the
// work's transaction inserted (a copy) or updated (an undo), read on a second
// attachment of the tool's own (RunMonitor), turned into a progress that
// never goes back (ProgressEstimate). When no reading can be made the
// progress is said unknown once (toDo 0) and the work goes on.
class ProgressWatch : public QObject {
    Q_OBJECT
public:
    // quiet: while true, readings are taken but no progress is said (a stop
    // under way).
    explicit ProgressWatch(std::function<bool()> quiet, QObject* parent = nullptr);

    void setSettings(const ConnectionSettings& settings);
    // attachment: the number of the work's attachment, asked before each
    // reading.
    void watch(std::int64_t toDo, bool updates, std::function<long long()> attachment);
    // No more readings.
    void stopReading();
    // The work is over: its progress said full, when it was being told.
    void finish();
    // Nothing is being told any more.
    void forget() { estimate_.reset(); }
    // A reading is on its way to the server.
    bool reading() const;

signals:
    void progressed(const Progress& progress);
    // A reading came back: the server answers, and works for the work's
    // attachment or not.
    void readingArrived(bool attachmentBusy);

private:
    void onRead(std::int64_t inserted, std::int64_t updated, bool busy);

    std::function<bool()> quiet_;
    RunMonitor* monitor_;
    std::optional<ProgressEstimate> estimate_;
    bool updates_ = false;
};
