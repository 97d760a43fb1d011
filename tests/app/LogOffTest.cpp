// Windows asks each program before it ends a session (a log-off, a
// shut-down): the window's own procedure gets WM_QUERYENDSESSION, as the
// system sends it, and answers for the program.
#include "app/TerminationSignals.h"
#include "tests/support/CopyFixture.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QTest>
#include <windows.h>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

// What the system is told: non-zero lets the session end. A refusal is
// followed by WM_ENDSESSION with FALSE, as Windows sends it.
LRESULT askToEndSession(MainWindow& window)
{
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LRESULT answer = SendMessageW(handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    if (answer == 0)
        SendMessageW(handle, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    return answer;
}

bool closed(const MainWindow& window)
{
    return QTest::qWaitFor([&] { return window.state() == MainWindow::State::Closed && !window.isVisible(); },
                           kAsLongAsItTakes);
}

}  // namespace

class LogOffTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // A copy under way holds the log-off back (the system then names the
    // program) while it is stopped: nothing copied, the connection closed.
    void aCopyUnderWayHoldsTheLogOffWhileItIsStopped()
    {
        std::vector<std::string> arrange = holdInsertAt(50000);
        arrange.insert(arrange.begin(), manyEntries(2000));
        StartedWindow s("logoff_copy", arrange, kToday);
        QVERIFY(s.started);
        const TerminationWatcher watcher(s.window);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        fill(s.controls, "2", "02032026", 1, "09032026", 52);
        const std::string live = "SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0";
        const Rows before = DatabaseSession(s.db.connectionString).rows(live);
        bool copying = false;
        s.dialogs.onProgress = [&] { copying = s.window.state() == MainWindow::State::Copying; };
        s.controls.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return copying; }, kAsLongAsItTakes));

        QCOMPARE(askToEndSession(s.window), LRESULT(0));
        QVERIFY(closed(s.window));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
        QCOMPARE(DatabaseSession(s.db.connectionString).rows(live), before);
    }

    // A window at rest lets the session end, and closes its connection.
    void aWindowAtRestLetsTheLogOffGoOn()
    {
        StartedWindow s("logoff_idle", {}, kToday);
        QVERIFY(s.started);
        const TerminationWatcher watcher(s.window);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(askToEndSession(s.window) != 0);
        QVERIFY(closed(s.window));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
    }
};

QTEST_MAIN(LogOffTest)
#include "LogOffTest.moc"
