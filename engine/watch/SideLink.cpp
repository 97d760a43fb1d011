/*
 * Runs short jobs on a second connection to the server, one after another on a thread of the
 * link's own, so that the owner need not wait for them. Each posted call holds a share of the
 * state, so the connection outlives the link if a call is left behind. A reading or an ending
 * connects first if it must and works in its own transactions; exceptions end inside the call, as
 * an answer's kind or in silence. Cutting and waking are not queued.
 */
#include "engine/watch/SideLink.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "db/Transaction.h"
#include "engine/settings/ToolConnection.h"

// What the calls share with the owner, kept alive by a call left behind.
struct SideLink::State {
    ConnectionSettings settings;
    int answerSeconds = 0;
    db::Connection connection;

    // The first call, or the next one after drop(), bears the cost of connecting; a failure leaves
    // as an exception for that call to catch.
    void open()
    {
        if (!connection.connected())
            openWithScrambledPassword(connection, settings, answerSeconds, kSideProcessName);
    }
    // A link that failed is dropped: the next call connects afresh.
    void drop() noexcept
    {
        try {
            connection.close();
        } catch (...) {
            // Gone with the server.
        }
    }
};

SideLink::SideLink(ConnectionSettings scrambled, int answerSeconds)
    : state_(std::make_shared<State>()), thread_("side link")
{
    // Filled in before anything is posted, so the side thread finds them complete.
    state_->settings = std::move(scrambled);
    state_->answerSeconds = answerSeconds;
}

SideLink::~SideLink() = default;

void SideLink::read(long long attachment, bool cancelFirst, std::function<void(const Answer&)> done)
{
    thread_.post([state = state_, attachment, cancelFirst, done = std::move(done)]() -> std::function<void()> {
        Answer answer;
        answer.attachment = attachment;
        try {
            state->open();
            db::Transaction transaction(state->connection);
            if (cancelFirst) {
                try {
                    db::TransactionScope cancelling(transaction, db::TransactionOptions::noWait());
                    duplication::cancelRunningStatements(transaction, attachment);
                    cancelling.commit();
                } catch (const db::ServerError& refused) {
                    // A lost link goes to the outer handlers and is answered Lost; after any other
                    // refusal the reading below still runs.
                    if (refused.connectionLost())
                        throw;
                }
            }
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            answer.rows = duplication::rowsWrittenBy(transaction, attachment);
            // If this commit fails, rows is already filled though the kind is not Read: look at
            // the kind first.
            reading.commit();
            answer.kind = Answer::Kind::Read;
        } catch (const ConnectionRefused& refused) {
            answer.kind = refused.serverSilent || refused.connectionLost() ? Answer::Kind::Lost : Answer::Kind::Refused;
            state->drop();
        } catch (const db::ServerError& error) {
            // After a plain refusal the connection is kept for the next call; only a lost one is
            // dropped.
            answer.kind = error.connectionLost() ? Answer::Kind::Lost : Answer::Kind::Refused;
            if (error.connectionLost())
                state->drop();
        } catch (...) {
            answer.kind = Answer::Kind::Lost;
            state->drop();
        }
        return [done, answer] { done(answer); };
    });
}

void SideLink::end(long long attachment, bool onlyIfIdle)
{
    thread_.post([state = state_, attachment, onlyIfIdle]() -> std::function<void()> {
        try {
            state->open();
            db::Transaction transaction(state->connection);
            db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
            if (onlyIfIdle)
                duplication::endIdleAttachment(transaction, attachment);
            else
                duplication::endAttachment(transaction, attachment);
            ending.commit();
        } catch (...) {
            // Nothing is said of it: the outcome is read otherwise.
        }
        return {};
    });
}

void SideLink::close()
{
    thread_.post([state = state_]() -> std::function<void()> {
        state->drop();
        return {};
    });
}

void SideLink::giveUp()
{
    // Called straight from the owner's thread: posted, it would queue behind the very call it has
    // to cut.
    state_->connection.abort();
}

void SideLink::wake()
{
    thread_.whileCalling([&] { state_->connection.wakeWaitingCall(); });
}
