// Runs that do not go to their end: stopped with "Arrêter", the window closed
// during a run, the connection lost, the server restarted.
#include "ApplicationErrorBox.h"
#include "CopyFixture.h"

#include <QApplication>
#include <atomic>
#include <thread>
#include <QTest>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // A run stopped with "Arrêter" leaves nothing; the window keeps handling
    // its events all along.
    void aLongRunCanBeStoppedAndTheWindowStaysAlive()
    {
        StartedWindow s("copy_stop", {manyEntries(20000)}, kToday);
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool eventDuringRun = false;
        s.dialogs.onProgress = [&] {
            // The progress box only appears through the window's own timer.
            QMetaObject::invokeMethod(
                &w, [&] { eventDuringRun = w.state() == MainWindow::State::Working; }, Qt::QueuedConnection);
        };
        c.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return eventDuringRun; }, 30000));
        QVERIFY(!c.copyButton->isEnabled() && !c.undoButton->isEnabled());
        QCOMPARE(s.dialogs.progress, QStringList{"Copie en cours…"});
        s.dialogs.stop();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie arrêtée : rien n'a été copié."));
        QVERIFY(!s.dialogs.progressVisible);
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"20015"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));

        // The next run is not hit by the stop that came before.
        fill(c, "1", "02032026", 1, "09032026", 1);
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
    }

    void closingDuringARunStopsItThenCloses()
    {
        StartedWindow s("copy_close", {manyEntries(20000)}, kToday);
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool progress = false;
        s.dialogs.onProgress = [&] { progress = true; };
        c.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return progress; }, 30000));
        s.dialogs.shown.clear();
        w.close();
        QCOMPARE(s.dialogs.shown, QStringList{"confirm: Une copie est en cours. L'arrêter et fermer ?"});
        QVERIFY(QTest::qWaitFor([&] { return w.state() == MainWindow::State::Closed && !w.isVisible(); }, 60000));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"20015"}}));
    }

    // An administrator ends the tool's attachment while the question is on
    // screen: nothing is copied and the user is told; the next "GO" connects
    // again and copies.
    void aLostConnectionIsToldThenRecovered()
    {
        StartedWindow s("copy_lost", {}, kToday);
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        const std::string arranging = s.db.value("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
        s.db.commit();
        s.dialogs.onConfirm = [&] {
            DatabaseSession admin(s.db.connectionString);
            admin.exec("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                       "MON$ATTACHMENT_ID <> " + arranging + " AND MON$SYSTEM_FLAG = 0");
            admin.commit();
            s.dialogs.onConfirm = nullptr;
        };
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].startsWith("error: La connexion au serveur a été perdue : rien n'a été copié."),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY(c.copyButton->isEnabled());
        {
            DatabaseFixture::Reader reader(s.db.connectionString);
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
        }
        s.dialogs.shown.clear();
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows(kCopies), (Rows{{"4"}}));
    }

    // The server stops and starts again between two runs: the second run
    // connects again and copies. While it is down, a run says nothing was
    // copied.
    void aServerRestartIsRecovered()
    {
        PrivateServer server;
        StartedWindow s("copy_restart", {}, kToday, server.settings());
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));

        server.pause();
        server.resume();
        s.dialogs.shown.clear();
        typeDate(c.destinationStart, "16032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));

        server.pause();
        s.dialogs.shown.clear();
        typeDate(c.destinationStart, "23032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.dialogs.shown[0].startsWith("error: La connexion au serveur a été perdue : rien n'a été copié."),
                 qPrintable(s.dialogs.shown[0]));
        server.resume();
        s.dialogs.shown.clear();
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));

        DatabaseSession reader(s.db.connectionString, server.settings().password);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN "
                             "100000501 AND 199999999 GROUP BY 1 ORDER BY 1"),
                 (Rows{{"2026-03-09", "2"}, {"2026-03-10", "1"}, {"2026-03-12", "1"},
                       {"2026-03-16", "2"}, {"2026-03-17", "1"}, {"2026-03-19", "1"},
                       {"2026-03-23", "2"}, {"2026-03-24", "1"}, {"2026-03-26", "1"}}));
        QVERIFY(s.close());
    }

    // The server goes while the commit is on its way: the tool cannot know
    // whether the copy was made, and says to look before copying again. A
    // commit trigger marks the moment (in a transaction of its own) and then
    // takes its time, so that the server can be stopped right then.
    void aConnectionLostDuringTheCommitSaysToCheck()
    {
        PrivateServer server;
        StartedWindow s("copy_commit_lost", {"CREATE TABLE EN_VALIDATION (N INTEGER)",
                         "CREATE TRIGGER LENTE_VALIDATION ON TRANSACTION COMMIT AS "
                         "DECLARE T TIMESTAMP; BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN "
                         "BEGIN IN AUTONOMOUS TRANSACTION DO INSERT INTO EN_VALIDATION VALUES (1); "
                         "T = CAST('NOW' AS TIMESTAMP); "
                         "WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < 20000) DO T = T; END END"}, kToday, server.settings());
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        std::atomic<bool> stopped{false};
        std::thread stopper([&] {
            // The trigger has begun: the commit is on its way.
            for (int i = 0; i < 600 && !stopped; ++i) {
                DatabaseSession reader(s.db.connectionString, server.settings().password);
                if (reader.value("SELECT COUNT(*) FROM EN_VALIDATION") != "0") {
                    server.pause();
                    stopped = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        c.copyButton->click();
        QVERIFY(s.idle());
        stopper.join();
        QVERIFY(stopped);
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].startsWith("error: La connexion au serveur a été perdue pendant la validation "
                                               "de la copie : elle a pu être faite ou non. Vérifiez le planning"),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());  // what is not known cannot be undone
        server.resume();
    }
};

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
