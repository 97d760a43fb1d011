#include "RunMonitor.h"

#include "Connection.h"
#include "Monitoring.h"
#include "PasswordFile.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

#include <QMetaObject>
#include <QTimer>
#include <mutex>

namespace {

// A reading that takes longer than this is given up with its attachment.
constexpr int kAnswerSeconds = 5;

}  // namespace

// Lives on the monitor's thread; everything but abort() runs there.
class RunMonitor::Reader : public QObject {
public:
    explicit Reader(RunMonitor& monitor) : monitor_(monitor) {}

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
        if (round_ != monitor_.round_)
            return;
        const long long attachment = attachment_ ? attachment_() : 0;
        if (attachment == 0)
            return;
        monitor_.reading_ = true;
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag = false; }
        } done{monitor_.reading_};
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
            ++monitor_.readingsMade_;
            if (round_ == monitor_.round_)
                QMetaObject::invokeMethod(&monitor_, [this, written, round = round_] {
                    if (round == monitor_.round_)
                        emit monitor_.read(written.inserted, written.updated, written.busy);
                }, Qt::QueuedConnection);
        } catch (...) {
            stop();
            QMetaObject::invokeMethod(&monitor_, [this, round = round_] {
                if (round == monitor_.round_)
                    emit monitor_.failed();
            }, Qt::QueuedConnection);
        }
    }

    void closeConnection()
    {
        std::unique_ptr<db::Connection> closing;
        {
            const std::lock_guard guard(connectionGuard_);
            closing = std::move(connection_);
        }
        if (!closing)
            return;
        try {
            closing->close();
        } catch (...) {
            // Gone with the server.
        }
    }

    RunMonitor& monitor_;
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

RunMonitor::RunMonitor(QObject* parent) : QObject(parent), reader_(new Reader(*this))
{
    thread_.setObjectName(QStringLiteral("monitor"));
    reader_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
    thread_.start();
}

RunMonitor::~RunMonitor()
{
    ++round_;
    reader_->abort();
    QMetaObject::invokeMethod(reader_, [reader = reader_] { reader->stop(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

void RunMonitor::setSettings(const ConnectionSettings& settings)
{
    settings_ = settings;
}

void RunMonitor::watch(std::function<long long()> attachment)
{
    const std::uint64_t round = ++round_;
    QMetaObject::invokeMethod(reader_, [reader = reader_, settings = settings_, attachment, round] {
        reader->start(settings, attachment, round);
    }, Qt::QueuedConnection);
}

void RunMonitor::stopWatching()
{
    ++round_;
    // A reading still on its way (held by the network) is given up with its
    // connection: the next watch makes another.
    if (reading_)
        reader_->abort();
    QMetaObject::invokeMethod(reader_, [reader = reader_] { reader->stop(); }, Qt::QueuedConnection);
}
