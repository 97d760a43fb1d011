#include "engine/control/SessionWorker.h"

#include "engine/session/PlanningSession.h"

SessionWorker::SessionWorker(QObject* parent)
    : QObject(parent),
      session_(std::make_unique<PlanningSession>()),
      inThread_(new QObject),
      wakes_([this] {
          if (!session_->callWaitingFor())
              return false;
          session_->wakeWaitingCall();
          return true;
      })
{
    session_->setNotifier([this](SessionNotice notice) {
        QMetaObject::invokeMethod(this, [this, notice] { emit noticed(notice); }, Qt::QueuedConnection);
    });
    thread_.setObjectName(QStringLiteral("database"));
    inThread_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, inThread_, &QObject::deleteLater);
    thread_.start();
}

SessionWorker::~SessionWorker()
{
    thread_.quit();
    thread_.wait();
}

void SessionWorker::post(std::function<void()> work, std::uint64_t job)
{
    PlanningSession* session = session_.get();
    QMetaObject::invokeMethod(
        inThread_,
        [session, job, work = std::move(work)]() mutable {
            session->beginJob(job);
            work();
        },
        Qt::QueuedConnection);
}

void SessionWorker::finished(std::function<void()> deliver)
{
    // Queued to this object's thread; dropped if it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver)] {
            wakes_.stop();
            deliver();
        },
        Qt::QueuedConnection);
}

void SessionWorker::stop(std::uint64_t job)
{
    session_->requestStop(job);
}

void SessionWorker::abortConnection()
{
    session_->abortConnection();
    wakes_.start();
}

std::optional<std::chrono::milliseconds> SessionWorker::callWaitingFor() const
{
    return session_->callWaitingFor();
}

long long SessionWorker::attachmentId() const
{
    return session_->attachmentId();
}
