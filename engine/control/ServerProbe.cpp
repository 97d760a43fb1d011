/*
 * Each call starts a detached thread that opens its own connection, works on its own copy of the
 * settings and ends without anyone joining it. Questions go through answer, which runs question on
 * that thread and queues the result to the application; ending an attachment reports nothing back.
 * The threads share one thing, the counter behind inFlight.
 */
#include "engine/control/ServerProbe.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "duplication/Monitoring.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/ToolConnection.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <thread>

namespace ServerProbe {

namespace {

// Atomic because the calling thread raises it and the detached threads lower it.
std::atomic<int> questions{0};

constexpr std::chrono::milliseconds kLookAgainAfter{700};

// The server asked on a connection of its own; about an attachment when
// one is named.
Seen question(ConnectionSettings settings, long long attachment, bool cancel, bool databaseCounts)
{
    // The password arrives scrambled, and the same function applied again gives it back clear. It
    // is wiped as soon as the connection is open, and again in each handler, since opening may
    // throw before the first wipe.
    settings.password = scrambleBytes(settings.password);
    try {
        db::Connection connection;
        openToolConnection(connection, settings, kAnswerSeconds, kProbeProcessName);
        db::wipe(settings.password);
        db::Transaction transaction(connection);
        bool busy = true;
        if (cancel && attachment != 0) {
            // Committed in a scope of its own before the looks begin, so that they read the
            // attachment after the cancel was sent.
            db::TransactionScope cancelling(transaction, db::TransactionOptions::noWait());
            duplication::cancelRunningStatements(transaction, attachment);
            cancelling.commit();
        }
        // Each look in a transaction of its own: a fresh snapshot of the
        // monitoring tables.
        const auto look = [&] {
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            return duplication::rowsWrittenBy(transaction, attachment);
        };
        if (attachment != 0) {
            // Busy at the first look is believed at once; only an idle one costs the pause and the
            // second look.
            const duplication::RowsWritten seen = look();
            busy = seen.busy;
            // Shown idle: looked at again a moment later, and compared.
            if (!busy) {
                std::this_thread::sleep_for(kLookAgainAfter);
                const duplication::RowsWritten again = look();
                busy = duplication::worksFor(seen, again) || (databaseCounts && duplication::databaseWorks(seen, again));
            }
        } else {
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            // With no attachment named, busy keeps its initial true: a server that answers gives
            // Busy, which ask reports as answered.
            duplication::askServer(transaction);
        }
        connection.close();
        return busy ? Seen::Busy : Seen::Idle;
    } catch (const ConnectionRefused& refused) {
        db::wipe(settings.password);
        // Refused (a trigger on connect, a limit): the server answers, but
        // cannot be asked about the work; it is taken to be working on it.
        return refused.serverSilent || refused.connectionLost() ? Seen::Silent : Seen::Busy;
    } catch (const db::ServerError& error) {
        db::wipe(settings.password);
        // An error the server itself sent proves that it answers, unless the error is the loss of
        // the connection.
        return error.connectionLost() ? Seen::Silent : Seen::Busy;
    } catch (...) {
        // Nothing may escape: an exception leaving a std::thread's function ends the program.
        db::wipe(settings.password);
        return Seen::Silent;
    }
}

void answer(const ConnectionSettings& settings, long long attachment, bool cancel, bool databaseCounts,
            QObject* receiver, std::function<void(Seen)> done)
{
    // Raised before the thread starts, so that inFlight counts the question from the moment it is
    // asked.
    ++questions;
    QPointer<QObject> guarded(receiver);
    std::thread([settings, attachment, cancel, databaseCounts, guarded, done = std::move(done)]() mutable {
        const Seen seen = question(std::move(settings), attachment, cancel, databaseCounts);
        // Through the application, which outlives the receiver: the receiver
        // is looked at on its own thread only.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [guarded, done, seen] {
                    if (guarded)
                        done(seen);
                },
                Qt::QueuedConnection);
        // Lowered once the answer is queued, not once done has run: inFlight may be 0 while an
        // answer still waits in the event loop.
        --questions;
    }).detach();
}

}  // namespace

void endIdleAttachment(const ConnectionSettings& settings, long long attachment)
{
    // 0 names no attachment, so no connection is opened for it.
    if (attachment == 0)
        return;
    ++questions;
    std::thread([settings = settings, attachment]() mutable {
        settings.password = scrambleBytes(settings.password);
        try {
            db::Connection connection;
            openToolConnection(connection, settings, kAnswerSeconds, kProbeProcessName);
            db::wipe(settings.password);
            db::Transaction transaction(connection);
            db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
            duplication::endIdleAttachment(transaction, attachment);
            ending.commit();
            connection.close();
        } catch (...) {
            // The failure is dropped, as no one waits for a result, but the password must still be
            // wiped and the counter lowered.
            db::wipe(settings.password);
        }
        --questions;
    }).detach();
}

void ask(const ConnectionSettings& settings, QObject* receiver, std::function<void(bool)> done)
{
    // Busy and Idle both mean that the server answered.
    answer(settings, 0, false, false, receiver, [done = std::move(done)](Seen seen) { done(seen != Seen::Silent); });
}

void lookAt(const ConnectionSettings& settings, long long attachment, QObject* receiver,
            std::function<void(Seen)> done, bool cancelFirst, bool databaseCounts)
{
    answer(settings, attachment, cancelFirst, databaseCounts, receiver, std::move(done));
}

int inFlight()
{
    return questions;
}

}  // namespace ServerProbe
