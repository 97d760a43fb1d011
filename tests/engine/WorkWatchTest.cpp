// The watch over work on the server, against the sandbox server: the work's
// attachment stands for itself as a connection of the test's own.
#include "tests/support/DatabaseFixture.h"
#include "duplication/Monitoring.h"
#include "engine/settings/PasswordFile.h"
#include "tests/support/SessionSettings.h"
#include "tests/support/Waits.h"
#include "engine/control/WorkWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::DatabaseSession;

// Work on the server that a real attachment of the test's own stands for,
// its call sent now, and a watch over it.
struct WatchedWork {
    explicit WatchedWork(const std::string& name)
        : database(testsupport::createDatabase(name)),
          work(database),
          attachment(std::stoll(work.value("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))),
          sent(Clock::now()),
          watch({[] { return true; }, [this] { return attachment; },
                 [this] {
                     return std::optional(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent));
                 }})
    {
        ConnectionSettings settings = testsupport::settingsFor(database);
        settings.password = scrambleBytes(settings.password);
        watch.setSettings(settings);
    }

    // Waits, as long as it takes, for the work's attachment to be gone.
    bool attachmentEnded() const
    {
        DatabaseSession observer(database);
        return QTest::qWaitFor(
            [&] {
                const std::string left = observer.value(
                    "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + std::to_string(attachment));
                observer.commit();
                return left == "0";
            },
            testsupport::kAsLongAsItTakes);
    }

    const std::string database;
    DatabaseSession work;
    const long long attachment;
    const Clock::time_point sent;
    WorkWatch watch;
};

// A commit runs no statement, and may move no page the monitoring counts for
// seconds: the server describes its attachment idle. While it may still be
// committing it is not taken for one whose answer was lost; once the commit
// has waited long enough to believe that, it is, and its attachment (here
// idle for real, in an open transaction) is ended.
TEST(WorkWatch, ACommitShownIdleIsTakenForLostOnlyOnceItIsBelieved)
{
    WatchedWork watched("commit_shown_idle");
    WorkWatch& watch = watched.watch;
    QSignalSpy progressed(&watch, &WorkWatch::progressed);
    std::optional<Clock::time_point> checkedAt;
    qsizetype readingsBefore = 0;
    QObject::connect(&watch, &WorkWatch::outcomeBeingChecked, [&] {
        if (!checkedAt) {
            checkedAt = Clock::now();
            readingsBefore = progressed.size();
        }
    });
    watch.watchRows(1, false);
    watch.committing();

    ASSERT_TRUE(QTest::qWaitFor([&] { return checkedAt.has_value(); }, testsupport::kAsLongAsItTakes));
    EXPECT_GE(*checkedAt - watched.sent, duplication::kShownIdleBelievedAfter);
    // Readings come at most every half second: these, all idle, spanned
    // more than the three seconds after which a statement's call is taken
    // for lost.
    EXPECT_GE(readingsBefore, 8);
    EXPECT_TRUE(watched.attachmentEnded());
    watch.workEnded();
}

// After "Arrêter" the server undoes the cancelled statement, and the
// monitoring describes its attachment as last read: idle, nothing moving.
// What moves is the database's pages. While they move (another attachment
// writes here), the stopped work shown idle is not taken for one whose
// answer was lost; once they rest, it is, and its attachment is ended.
TEST(WorkWatch, AStoppedWorkShownIdleIsNotTakenForLostWhileTheDatabaseWorks)
{
    WatchedWork watched("stop_shown_idle");
    WorkWatch& watch = watched.watch;
    std::optional<Clock::time_point> checkedAt;
    QObject::connect(&watch, &WorkWatch::outcomeBeingChecked, [&] {
        if (!checkedAt)
            checkedAt = Clock::now();
    });
    // Pages moving in the database until the watch has let a good while
    // pass beyond the time after which it would believe an idle look.
    std::atomic<bool> writing{true};
    std::atomic<long long> batches{0};
    std::thread writer([&] {
        DatabaseSession other(watched.database);
        other.exec("CREATE TABLE BROUILLON (N INTEGER, T VARCHAR(200))");
        other.commit();
        while (writing) {
            other.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN INSERT INTO BROUILLON "
                       "VALUES (:I, LPAD('', 200, 'x')); I = I + 1; END END");
            other.commit();
            ++batches;
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return batches > 0; }, testsupport::kAsLongAsItTakes));
    watch.watchRows(1, false);
    const Clock::time_point stopped = Clock::now();
    watch.stopPressed();
    const auto believable = duplication::kShownIdleBelievedAfter + std::chrono::seconds(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkedAt.has_value() || Clock::now() - stopped > believable; },
                                testsupport::kAsLongAsItTakes));
    const bool checkedWhileWriting = checkedAt.has_value();
    writing = false;
    writer.join();
    EXPECT_FALSE(checkedWhileWriting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkedAt.has_value(); }, testsupport::kAsLongAsItTakes));
    EXPECT_TRUE(watched.attachmentEnded());
    watch.workEnded();
}

}  // namespace
