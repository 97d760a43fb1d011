#include "ServerProbe.h"

#include "Connection.h"
#include "Monitoring.h"
#include "PasswordFile.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <thread>

namespace ServerProbe {

namespace {

std::atomic<int> questions{0};

bool answers(ConnectionSettings settings)
{
    settings.password = scrambleBytes(settings.password);
    try {
        db::Connection connection;
        openToolConnection(connection, settings, kAnswerSeconds, kProbeProcessName);
        db::wipe(settings.password);
        db::Transaction transaction(connection);
        {
            db::TransactionScope question(transaction, db::TransactionOptions::readOnly());
            duplication::askServer(transaction);
        }
        connection.close();
        return true;
    } catch (...) {
        db::wipe(settings.password);
        return false;
    }
}

}  // namespace

void ask(const ConnectionSettings& settings, QObject* receiver, std::function<void(bool)> done)
{
    ++questions;
    QPointer<QObject> guarded(receiver);
    std::thread([settings, guarded, done = std::move(done)]() mutable {
        const bool answered = answers(std::move(settings));
        // Through the application, which outlives the receiver: the receiver
        // is looked at on its own thread only.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [guarded, done, answered] {
                    if (guarded)
                        done(answered);
                },
                Qt::QueuedConnection);
        --questions;
    }).detach();
}

int inFlight()
{
    return questions;
}

}  // namespace ServerProbe
