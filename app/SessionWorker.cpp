/*
 * Hands jobs to a worker thread's event queue and their results back to the owner's queue, with
 * pending_ counting those not yet delivered.
 */
#include "SessionWorker.h"

#include "PlanningSession.h"

#include <QEventLoop>

SessionWorker::SessionWorker(QObject* parent)
    : QObject(parent), session_(std::make_unique<PlanningSession>()), inThread_(new QObject)
{
    thread_.setObjectName(QStringLiteral("database"));
    inThread_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, inThread_, &QObject::deleteLater);
    thread_.start();
}

SessionWorker::~SessionWorker()
{
    // The event loop ends only after the running job returns; waiting keeps session_ alive until
    // then.
    thread_.quit();
    thread_.wait();
}

void SessionWorker::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(inThread_, [work = std::move(work)]() mutable { work(); }, Qt::QueuedConnection);
}

void SessionWorker::finished(std::function<void()> deliver)
{
    // Queued to this object's thread, the window's; dropped if it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver)] {
            // Lowered first, so that busy() no longer counts this job inside its own callback.
            --pending_;
            deliver();
        },
        Qt::QueuedConnection);
}

void SessionWorker::stop()
{
    if (busy())
        session_->requestStop();
}
