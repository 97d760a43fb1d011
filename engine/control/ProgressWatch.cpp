/*
 * Turns the monitor's row counts into progress signals. watch() makes a fresh estimate before it
 * starts the monitor, and each reading then comes through onRead(). Whether an estimate is present
 * decides if progress is told: a failed reading drops it, after which neither onRead() nor
 * finish() emits progress until the next watch().
 */
#include "engine/control/ProgressWatch.h"

#include "engine/control/RunMonitor.h"

ProgressWatch::ProgressWatch(std::function<bool()> quiet, QObject* parent)
    : QObject(parent), quiet_(std::move(quiet)), monitor_(new RunMonitor(this))
{
    connect(monitor_, &RunMonitor::read, this, &ProgressWatch::onRead);
    connect(monitor_, &RunMonitor::failed, this, [this] {
        // The work goes on; only its progress is not told.
        if (estimate_) {
            estimate_.reset();
            emit progressed({});
        }
    });
}

void ProgressWatch::setSettings(const ConnectionSettings& settings)
{
    monitor_->setSettings(settings);
}

void ProgressWatch::watch(std::int64_t toDo, bool updates, std::function<long long()> attachment)
{
    estimate_.emplace(toDo, ProgressEstimate::Clock::now());
    updates_ = updates;
    monitor_->watch(std::move(attachment));
}

void ProgressWatch::stopReading()
{
    monitor_->stopWatching();
}

void ProgressWatch::finish()
{
    if (estimate_)
        emit progressed(estimate_->finished());
}

bool ProgressWatch::reading() const
{
    return monitor_->reading();
}

void ProgressWatch::onRead(std::int64_t inserted, std::int64_t updated, bool busy)
{
    // Emitted even while quiet or without an estimate, since it tells that the server answers.
    emit readingArrived(busy);
    if (estimate_ && !quiet_())
        emit progressed(estimate_->read(updates_ ? updated : inserted, ProgressEstimate::Clock::now()));
}
