#include "engine/control/RunMonitor.h"

#include "db/Connection.h"
#include "duplication/Monitoring.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/ToolConnection.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>

namespace {

// A reading that takes longer than this is given up with its attachment.
constexpr int kAnswerSeconds = 5;
// The monitor's end waits this long for its thread; a reading the server
// never answers (it happens, a cancel sent or not) is left behind.
constexpr unsigned long kThreadEndWaitMs = 3000;
std::atomic<int> threadsLeftBehind{0};

}  // namespace

struct RunMonitor::Shared {
    std::atomic<std::uint64_t> round{0};
    std::atomic<bool> reading{false};
    std::atomic<long long> readingsMade{0};
    // Null once the monitor is gone: nothing more is delivered to it.
    std::mutex ownerGuard;
    RunMonitor* owner = nullptr;
    // The connection a reading waits on, while one does.
    std::mutex callGuard;
    db::Connection* inCall = nullptr;

    void wakeReading()
    {
        const std::lock_guard guard(callGuard);
        if (inCall)
            inCall->wakeWaitingCall();
    }
};

// Lives on the monitor's thread; everything but abort() runs there.
class RunMonitor::Reader : public QObject {
public:
    explicit Reader(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void start(ConnectionSettings settings, std::function<long long()> attachment, std::uint64_t round)
    {
        settings_ = std::move(settings);
        attachment_ = std::move(attachment);
        round_ = round;
        if (!timer_) {
            timer_ = new QTimer(this);
            timer_->setInterval(kIntervalMs);
            connect(timer_, &QTimer::timeout, this, [this] { readOnce(); });
        }
        timer_->start();
        readOnce();
    }

    void stop()
    {
        if (timer_)
            timer_->stop();
        closeConnection();
    }

    // From any thread: a reading stuck on a silent server fails at once.
    void abort()
    {
        const std::lock_guard guard(connectionGuard_);
        if (connection_)
            connection_->abort();
    }

private:
    void readOnce()
    {
        if (round_ != shared_->round)
            return;
        const long long attachment = attachment_ ? attachment_() : 0;
        if (attachment == 0)
            return;
        shared_->reading = true;
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag = false; }
        } done{shared_->reading};
        try {
            if (!connection_) {
                auto opened = std::make_unique<db::Connection>();
                ConnectionSettings plain = settings_;
                plain.password = scrambleBytes(settings_.password);
                try {
                    openToolConnection(*opened, plain, kAnswerSeconds, kMonitorProcessName);
                } catch (...) {
                    db::wipe(plain.password);
                    throw;
                }
                db::wipe(plain.password);
                const std::lock_guard guard(connectionGuard_);
                connection_ = std::move(opened);
            }
            // Given up while it connected (an abort then reached nothing):
            // no reading that nothing would cancel.
            if (round_ != shared_->round) {
                closeConnection();
                return;
            }
            // Known to wakeReading() until the reading's last call is over:
            // the thread it wakes is then still in that call.
            struct InCall {
                Shared& shared;
                InCall(Shared& shared_, db::Connection& connection) : shared(shared_)
                {
                    const std::lock_guard guard(shared.callGuard);
                    shared.inCall = &connection;
                }
                ~InCall()
                {
                    const std::lock_guard guard(shared.callGuard);
                    shared.inCall = nullptr;
                }
            } inCall(*shared_, *connection_);
            // Each reading in a transaction of its own: a fresh snapshot of
            // the monitoring tables, and nothing held between two.
            db::Transaction transaction(*connection_);
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            duplication::RowsWritten written = duplication::rowsWrittenBy(transaction, attachment);
            reading.commit();
            // Against the last reading of that attachment; a first reading
            // knows nothing, and says busy.
            const bool busy = attachment != lastAttachment_ || duplication::worksFor(last_, written);
            lastAttachment_ = attachment;
            last_ = written;
            written.busy = busy;
            ++shared_->readingsMade;
            deliver([written](RunMonitor& monitor) {
                emit monitor.read(written.inserted, written.updated, written.busy);
            });
        } catch (...) {
            stop();
            deliver([](RunMonitor& monitor) { emit monitor.failed(); });
        }
    }

    // To the monitor on its own thread, if it is still there and still
    // watching this round then.
    void deliver(std::function<void(RunMonitor&)> signal)
    {
        const std::lock_guard guard(shared_->ownerGuard);
        RunMonitor* const owner = shared_->owner;
        if (!owner || round_ != shared_->round)
            return;
        QMetaObject::invokeMethod(owner, [owner, shared = shared_, round = round_, signal = std::move(signal)] {
            if (round == shared->round)
                signal(*owner);
        }, Qt::QueuedConnection);
    }

    // The connection stays where abort() finds it while it closes: the
    // closing waits for the server too.
    void closeConnection()
    {
        db::Connection* open = nullptr;
        {
            const std::lock_guard guard(connectionGuard_);
            open = connection_.get();
        }
        if (!open)
            return;
        try {
            open->close();
        } catch (...) {
            // Gone with the server.
        }
        std::unique_ptr<db::Connection> closed;
        const std::lock_guard guard(connectionGuard_);
        closed = std::move(connection_);
    }

    std::shared_ptr<Shared> shared_;
    ConnectionSettings settings_;
    std::function<long long()> attachment_;
    // The attachment last read, and that reading.
    long long lastAttachment_ = 0;
    duplication::RowsWritten last_;
    std::uint64_t round_ = 0;
    QTimer* timer_ = nullptr;
    std::mutex connectionGuard_;
    std::unique_ptr<db::Connection> connection_;
};

RunMonitor::RunMonitor(QObject* parent)
    : QObject(parent),
      shared_(std::make_shared<Shared>()),
      thread_(new QThread),
      reader_(new Reader(shared_)),
      wakes_([this] {
          if (!shared_->reading)
              return false;
          shared_->wakeReading();
          return true;
      })
{
    shared_->owner = this;
    thread_->setObjectName(QStringLiteral("monitor"));
    reader_->moveToThread(thread_);
    connect(thread_, &QThread::finished, reader_, &QObject::deleteLater);
    thread_->start();
}

RunMonitor::~RunMonitor()
{
    {
        const std::lock_guard guard(shared_->ownerGuard);
        shared_->owner = nullptr;
    }
    ++shared_->round;
    reader_->abort();
    QMetaObject::invokeMethod(reader_, [reader = reader_] { reader->stop(); }, Qt::QueuedConnection);
    thread_->quit();
    // Its reading woken, as after any cut, between waits.
    for (unsigned long waited = 0; waited < kThreadEndWaitMs; waited += CutCallWaker::kEveryMs) {
        if (thread_->wait(CutCallWaker::kEveryMs)) {
            delete thread_;
            return;
        }
        shared_->wakeReading();
    }
    // Left behind: the thread ends, and goes, once the server answers or
    // the link fails; the reader shares nothing with this monitor but the
    // state it keeps alive.
    ++threadsLeftBehind;
    connect(thread_, &QThread::finished, thread_, [] { --threadsLeftBehind; }, Qt::DirectConnection);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
}

int RunMonitor::callsLeftBehind()
{
    return threadsLeftBehind;
}

void RunMonitor::setSettings(const ConnectionSettings& settings)
{
    settings_ = settings;
}

bool RunMonitor::reading() const
{
    return shared_->reading;
}

long long RunMonitor::readingsMade() const
{
    return shared_->readingsMade;
}

void RunMonitor::watch(std::function<long long()> attachment)
{
    const std::uint64_t round = ++shared_->round;
    QMetaObject::invokeMethod(reader_, [reader = reader_, settings = settings_, attachment, round] {
        reader->start(settings, attachment, round);
    }, Qt::QueuedConnection);
}

void RunMonitor::stopWatching()
{
    ++shared_->round;
    // A reading still on its way (held by the network) is given up with its
    // connection: the next watch makes another.
    if (shared_->reading) {
        reader_->abort();
        wakes_.start();
    }
    QMetaObject::invokeMethod(reader_, [reader = reader_] { reader->stop(); }, Qt::QueuedConnection);
}
