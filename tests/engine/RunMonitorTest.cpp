// The progress reader's second attachment, against the sandbox server
// through a loopback proxy.
#include "DatabaseFixture.h"
#include "LoopbackProxy.h"
#include "PasswordFile.h"
#include "RunMonitor.h"
#include "SessionSettings.h"
#include "Waits.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testsupport::DatabaseSession;

// A call the server never answers (its link stalled: here the closing of
// the monitor's attachment, which no cancel reaches) does not hold the
// monitor's end: the window closes, the call is left behind.
TEST(RunMonitor, ACallNeverAnsweredDoesNotHoldItsEnd)
{
    const std::string database = testsupport::createDatabase("reading_unanswered");
    DatabaseSession work(database);
    const long long attachment = std::stoll(work.value("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    ConnectionSettings settings = testsupport::settingsFor(database);
    settings.server.port = proxy.port();
    settings.password = scrambleBytes(settings.password);

    auto monitor = std::make_unique<RunMonitor>();
    monitor->setSettings(settings);
    QSignalSpy read(monitor.get(), &RunMonitor::read);
    monitor->watch([attachment] { return attachment; });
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

}  // namespace
