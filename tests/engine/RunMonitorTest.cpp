// The progress reader's second attachment, against the sandbox server
// through a loopback proxy.
#include "tests/support/DatabaseFixture.h"
#include "tests/support/LoopbackProxy.h"
#include "engine/settings/PasswordFile.h"
#include "engine/control/RunMonitor.h"
#include "tests/support/SessionSettings.h"
#include "tests/support/Waits.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testsupport::DatabaseSession;

// An attachment of the test's own for the monitor to watch, and the settings
// that reach its database through a loopback proxy.
struct WatchedThroughProxy {
    explicit WatchedThroughProxy(const std::string& name)
        : database(testsupport::createDatabase(name)),
          work(database),
          attachment(std::stoll(work.value("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))),
          proxy(testsupport::sandbox().port),
          settings(testsupport::settingsFor(database))
    {
        settings.server.port = proxy.port();
        settings.password = scrambleBytes(settings.password);
    }

    const std::string database;
    DatabaseSession work;
    const long long attachment;
    testsupport::LoopbackProxy proxy;
    ConnectionSettings settings;
};

// A call the server never answers (its link stalled: here the closing of
// the monitor's attachment, which no cancel reaches) does not hold the
// monitor's end: the window closes, the call is left behind.
TEST(RunMonitor, ACallNeverAnsweredDoesNotHoldItsEnd)
{
    WatchedThroughProxy watched("reading_unanswered");
    testsupport::LoopbackProxy& proxy = watched.proxy;

    auto monitor = std::make_unique<RunMonitor>();
    monitor->setSettings(watched.settings);
    QSignalSpy read(monitor.get(), &RunMonitor::read);
    monitor->watch([attachment = watched.attachment] { return attachment; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty() && !monitor->reading(); }, testsupport::kAsLongAsItTakes));
    proxy.stall();
    monitor->stopWatching();

    // Without an end of its own, the monitor's would wait for ever: the
    // link is given back after a minute, and the test fails.
    std::atomic<bool> ended{false};
    std::atomic<bool> givenBack{false};
    std::thread watchdog([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!ended && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ended) {
            givenBack = true;
            proxy.resume();
        }
    });
    monitor.reset();
    ended = true;
    watchdog.join();
    EXPECT_FALSE(givenBack);
    proxy.resume();
}

// A reading in flight when watching stops is cut (its link stalled here).
// On a loaded machine such a cut once reached a wait that nothing told: its
// socket swapped for one that hears nothing makes that wait on purpose. The
// reading still ends, and the next watch reads again.
TEST(RunMonitor, AReadingCutEndsEvenWhenNothingWakesItsWait)
{
    WatchedThroughProxy watched("reading_unwoken");
    testsupport::LoopbackProxy& proxy = watched.proxy;

    RunMonitor monitor;
    monitor.setSettings(watched.settings);
    QSignalSpy read(&monitor, &RunMonitor::read);
    monitor.watch([attachment = watched.attachment] { return attachment; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty() && !monitor.reading(); }, testsupport::kAsLongAsItTakes));
    ASSERT_EQ(proxy.accepted(), 1);
    proxy.stall();
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.reading(); }, testsupport::kAsLongAsItTakes));
    ASSERT_TRUE(watched.proxy.deafen(1));
    monitor.stopWatching();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor.reading(); }, testsupport::kAsLongAsItTakes));
    proxy.resume();
    const qsizetype before = read.size();
    monitor.watch([attachment = watched.attachment] { return attachment; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return read.size() > before; }, testsupport::kAsLongAsItTakes));
}

}  // namespace
