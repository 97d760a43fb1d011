// The one way work runs off the window's thread: calls in order on their
// own thread, what they bring back done on the owner's, and a call that
// never returns left behind without holding its owner.
#include "engine/calls/CallThread.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A call that waits until let go, as a call the server does not answer.
struct Gate {
    std::mutex guard;
    std::condition_variable opened;
    bool open = false;
    bool entered = false;

    void wait()
    {
        std::unique_lock lock(guard);
        entered = true;
        opened.notify_all();
        opened.wait(lock, [&] { return open; });
    }
    void waitEntered()
    {
        std::unique_lock lock(guard);
        opened.wait(lock, [&] { return entered; });
    }
    void letGo()
    {
        const std::lock_guard lock(guard);
        open = true;
        opened.notify_all();
    }
};

TEST(CallThread, CallsRunInOrderOffTheOwnersThreadAndAnswerOnIt)
{
    CallThread thread("test calls");
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<int> ran;
    std::vector<int> answered;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread::id> answeredOn;
    std::mutex guard;
    const CallThread::ToOwner toOwner = thread.toOwner();
    for (int k = 0; k < 5; ++k) {
        thread.post([&, k]() -> std::function<void()> {
            {
                const std::lock_guard lock(guard);
                ran.push_back(k);
                ranOn.push_back(std::this_thread::get_id());
            }
            // Said during the call: it comes before the call's own answer.
            toOwner([&, k] { answered.push_back(100 + k); });
            return [&, k] {
                answered.push_back(k);
                answeredOn.push_back(std::this_thread::get_id());
            };
        });
    }
    EXPECT_TRUE(thread.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thread.busy(); }, 60000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(answered, (std::vector<int>{100, 0, 101, 1, 102, 2, 103, 3, 104, 4}));
    for (const std::thread::id id : ranOn)
        EXPECT_NE(id, owner);
    for (const std::thread::id id : answeredOn)
        EXPECT_EQ(id, owner);
}

// Its owner gone while a call waits: the owner does not wait for it, its
// answer is never done, and the call is counted in flight until it returns.
TEST(CallThread, ACallThatDoesNotReturnIsLeftBehind)
{
    const int before = CallThread::callsInFlight();
    auto gate = std::make_shared<Gate>();
    bool answered = false;
    {
        CallThread thread("test left");
        thread.post([gate, &answered]() -> std::function<void()> {
            gate->wait();
            return [&answered] { answered = true; };
        });
        // Dropped with the owner: never run.
        thread.post([]() -> std::function<void()> {
            ADD_FAILURE() << "a call queued behind one left behind ran";
            return {};
        });
        gate->waitEntered();
        bool reached = false;
        EXPECT_TRUE(thread.whileCalling([&] { reached = true; }));
        EXPECT_TRUE(reached);
    }
    EXPECT_EQ(CallThread::callsInFlight(), before + 1);
    gate->letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return CallThread::callsInFlight() == before; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST(CallThread, NothingIsReachedBetweenCalls)
{
    CallThread thread("test idle");
    bool reached = false;
    EXPECT_FALSE(thread.whileCalling([&] { reached = true; }));
    EXPECT_FALSE(reached);
    EXPECT_FALSE(thread.busy());
}

// What a call gives back may end the thread's owner: nothing of it is
// touched afterwards.
TEST(CallThread, AnAnswerMayEndItsOwner)
{
    auto thread = std::make_unique<CallThread>("test ends");
    bool ended = false;
    thread->post([&]() -> std::function<void()> {
        return [&] {
            thread.reset();
            ended = true;
        };
    });
    // Its answer waits in the same mailbox, looked at in the same turn.
    thread->post([]() -> std::function<void()> { return [] {}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
    EXPECT_FALSE(thread);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
