#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "engine/control/CutCallWaker.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;

// Reads, about twice a second, how many rows the tool's own attachment has
// inserted and updated in its open transactions so far, as the server counts
// them (MON$RECORD_STATS), from a second attachment of the tool's own on a
// thread of its own, each reading in a read-only transaction of its own: the
// run is never slowed by a lock or a wait of the window's. The attachment is
// made when watching starts and closed when it stops.
class RunMonitor : public QObject {
    Q_OBJECT
public:
    explicit RunMonitor(QObject* parent = nullptr);
    ~RunMonitor() override;

    // settings: its password scrambled, as the session keeps it.
    void setSettings(const ConnectionSettings& settings);
    // attachment: the number of the attachment to watch, asked before each
    // reading (it changes when the work connects again); 0: none yet.
    void watch(std::function<long long()> attachment);
    void stopWatching();

    static constexpr int kIntervalMs = 500;
    // A reading is on its way to the server: the program does not wait for
    // it at exit.
    bool reading() const;
    // Readings made so far, delivered or not.
    long long readingsMade() const;
    // Calls of monitors gone since that the server has not answered yet:
    // the program does not wait for them at exit.
    static int callsLeftBehind();

signals:
    // busy: the server works for the attachment now (a statement running,
    // or its pages fetched or written since the last reading).
    void read(std::int64_t inserted, std::int64_t updated, bool busy);
    // The second attachment could not be made or read: no more readings.
    void failed();

private:
    class Reader;
    struct Shared;
    // Kept by the reader too: a reading the server never answers outlives
    // the monitor, its thread left behind.
    std::shared_ptr<Shared> shared_;
    QThread* thread_;
    Reader* reader_;
    // While a reading cut by stopWatching() has not returned.
    CutCallWaker wakes_;
    ConnectionSettings settings_;
};
