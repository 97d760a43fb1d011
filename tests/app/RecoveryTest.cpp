// Runs that do not go to their end: stopped with "Arrêter", the window closed
// during a run, the connection lost, the server restarted.
#include "app/ApplicationErrorBox.h"
#include "tests/support/CopyFixture.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ShortLimits.h"
#include "app/Dialogs.h"

#include <QAccessible>
#include <QProgressBar>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QWindow>
#include <atomic>
#include <thread>
#include <QTest>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

// 2,000 entries of centre 2 in a week, and what holds a run of theirs
// under way: its insert (or the updates of its undo) held at a row until
// stopped, or held a moment every so many rows.
std::vector<std::string> heldAt(std::vector<std::string> hold)
{
    hold.insert(hold.begin(), manyEntries(2000));
    return hold;
}

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // A run stopped with "Arrêter" leaves nothing; the window keeps handling
    // its events all along.
    void aLongRunCanBeStoppedAndTheWindowStaysAlive()
    {
        StartedWindow s("copy_stop", heldAt(holdInsertAt(50000)), kToday);
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool eventDuringRun = false;
        s.dialogs.onProgress = [&] {
            // The progress box only appears through the window's own timer.
            QMetaObject::invokeMethod(
                &w, [&] { eventDuringRun = w.state() == MainWindow::State::Copying; }, Qt::QueuedConnection);
        };
        c.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return eventDuringRun; }, testsupport::kAsLongAsItTakes));
        QVERIFY(!c.copyButton->isEnabled() && !c.undoButton->isEnabled());
        // "Préparation de la copie…" first when the counts took long enough.
        const qsizetype shownBefore = s.dialogs.progress.size() - 1;
        QCOMPARE(s.dialogs.progress.mid(shownBefore), QStringList{"Copie en cours…"});
        // After "Arrêter" the box says the work stops, until it has; the
        // server, asked on a connection of its own, is found undoing it.
        s.dialogs.stop();
        QCOMPARE(s.dialogs.progress.mid(shownBefore), (QStringList{"Copie en cours…", "Arrêt en cours…"}));
        QVERIFY(s.dialogs.progressVisible);
        QCOMPARE(w.state(), MainWindow::State::Stopping);
        QVERIFY(s.idle());
        const QStringList said = s.dialogs.progress.mid(shownBefore + 2);
        QVERIFY2(said.isEmpty() || said == QStringList{"Arrêt en cours : le serveur défait ce qui a été fait…"},
                 qPrintable(said.join('|')));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie arrêtée : rien n'a été copié."));
        QVERIFY(!s.dialogs.progressVisible);
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"2015"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));

        // The next run is not hit by the stop that came before.
        fill(c, "1", "02032026", 1, "09032026", 1);
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
    }

    // A long run shows a real progress bar, which a screen reader reads, and
    // ends it full at the count the question gave.
    void aLongRunShowsARealProgressBar()
    {
        QtDialogs real;
        StartedWindow s("copy_progress_bar", heldAt(holdInsertAt(20000, 500)), kToday);
        s.dialogs.realProgress = &real;
        MainWindow& w = s.window;
        fill(s.controls, "2", "02032026", 1, "09032026", 52);
        s.controls.copyButton->click();
        QProgressBar* bar = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto* box = w.findChild<QProgressDialog*>();
                bar = box ? box->findChild<QProgressBar*>() : nullptr;
                return bar && bar->maximum() > 0 && bar->value() > 0;
            },
            testsupport::kAsLongAsItTakes));
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(readable);
        QCOMPARE(readable->role(), QAccessible::ProgressBar);
        QVERIFY(readable->valueInterface());
        QVERIFY(readable->valueInterface()->currentValue().toInt() > 0);
        QCOMPARE(readable->valueInterface()->maximumValue().toInt(), 104104);
        const QString label = w.findChild<QProgressDialog*>()->labelText();
        // One entry or more, as the reading found them.
        QVERIFY2(label.startsWith("Copie en cours…\n") &&
                     label.contains(QRegularExpression(" entrées? sur 104\u202F104")),
                 qPrintable(label));
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QVERIFY(s.dialogs.counted.size() >= 2);
        QCOMPARE(s.dialogs.counted.last(), (std::pair<std::int64_t, std::int64_t>{104104, 104104}));
    }

    // "GO" clicked with the mouse, the real busy box taking the platform's
    // activation as a window manager gives it to a new window: once the
    // result is answered the window is active again and "GO" has the focus.
    void theFocusComesBackToTheButtonClickedWithTheMouse()
    {
        QtDialogs real;
        StartedWindow s("copy_mouse_focus", heldAt(holdInsertAt(20000, 1000)), kToday);
        s.dialogs.realProgress = &real;
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fill(c, "2", "02032026", 1, "09032026", 20);
        bool boxActive = false;
        s.dialogs.onProgress = [&] {
            QMetaObject::invokeMethod(
                &w,
                [&] {
                    if (auto* box = w.findChild<QProgressDialog*>()) {
                        box->activateWindow();
                        boxActive = QTest::qWaitForWindowActive(box);
                    }
                },
                Qt::QueuedConnection);
        };
        QTest::mouseClick(c.copyButton, Qt::LeftButton);
        QVERIFY(s.idle());
        QVERIFY(boxActive);
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QVERIFY(QTest::qWaitFor([&] { return w.isActiveWindow(); }, testsupport::kAsLongAsItTakes));
        QCOMPARE(QApplication::focusWidget(), c.copyButton);
    }

    // A close request as a window manager delivers it, through the platform
    // window, while the real busy box is shown: it asks, and "OK" stops the
    // work and closes; "Annuler" lets it go on.
    void aCloseRequestDuringWorkAsksThenStopsAndCloses_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<QString>("question");
        QTest::newRow("copy") << false << "confirm: Une copie est en cours. L'arrêter et fermer ?";
        QTest::newRow("undo") << true << "confirm: Une annulation est en cours. L'arrêter et fermer ?";
    }
    void aCloseRequestDuringWorkAsksThenStopsAndCloses()
    {
        QFETCH(bool, undo);
        QFETCH(QString, question);
        QtDialogs real;
        // The work is held until stopped: the stop always meets it.
        StartedWindow s("copy_close", heldAt(undo ? holdUpdateAt(20000) : holdInsertAt(50000)), kToday);
        s.dialogs.realProgress = &real;
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(c, "2", "02032026", 1, "09032026", undo ? 20 : 52);
        if (undo) {
            c.copyButton->click();
            QVERIFY(s.idle());
        }
        const std::string live = "SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0";
        const Rows before = DatabaseSession(s.db.connectionString).rows(live);
        const MainWindow::State working = undo ? MainWindow::State::Undoing : MainWindow::State::Copying;
        bool progress = false;
        s.dialogs.onProgress = [&] { progress = w.state() == working; };
        (undo ? c.undoButton : c.copyButton)->click();
        QVERIFY(QTest::qWaitFor([&] { return progress; }, testsupport::kAsLongAsItTakes));
        s.dialogs.shown.clear();
        s.dialogs.answers = {false, true};
        QVERIFY(w.windowHandle()->close() == false);
        QCOMPARE(s.dialogs.shown, QStringList{question});
        QCOMPARE(w.state(), undo ? MainWindow::State::Undoing : MainWindow::State::Copying);
        w.windowHandle()->close();
        QCOMPARE(s.dialogs.shown, (QStringList{question, question}));
        QVERIFY(QTest::qWaitFor([&] { return w.state() == MainWindow::State::Closed && !w.isVisible(); },
                                testsupport::kAsLongAsItTakes));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
        QCOMPARE(DatabaseSession(s.db.connectionString).rows(live), before);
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
                       "MON$ATTACHMENT_ID <> " +
                       arranging + " AND MON$SYSTEM_FLAG = 0");
            admin.commit();
            s.dialogs.onConfirm = nullptr;
        };
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 2);
        // The French line alone; the server's own text under "Détails".
        QCOMPARE(s.dialogs.shown[1], QString("error: La connexion au serveur a été perdue : rien n'a été copié."));
        QVERIFY2(s.dialogs.errorDetails.last().contains("shutdown"), qPrintable(s.dialogs.errorDetails.last()));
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
                 (Rows{{"2026-03-09", "2"},
                       {"2026-03-10", "1"},
                       {"2026-03-12", "1"},
                       {"2026-03-16", "2"},
                       {"2026-03-17", "1"},
                       {"2026-03-19", "1"},
                       {"2026-03-23", "2"},
                       {"2026-03-24", "1"},
                       {"2026-03-26", "1"}}));
        QVERIFY(s.close());
    }

    // The server goes while the commit is on its way and starts again: a new
    // connection finds the copy was not made, and says so. A commit trigger
    // marks the moment (in a transaction of its own) and then takes its time,
    // so that the server can be stopped right then.
    void aCommitLostWithTheServerIsFoundNotMade()
    {
        PrivateServer server;
        StartedWindow s("copy_commit_lost", {kMarkCommit, slowCommit(20000)}, kToday, server.settings());
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        std::atomic<bool> restarted{false};
        std::thread restarter([&] {
            if (waitForCommit(s.db.connectionString, server.settings().password)) {
                server.pause();
                server.resume();
                restarted = true;
            }
        });
        c.copyButton->click();
        QVERIFY(s.idle());
        restarter.join();
        QVERIFY(restarted);
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].startsWith("error: La copie n'a pas été faite : rien n'a été copié."),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());  // nothing was made
        DatabaseSession reader(s.db.connectionString, server.settings().password);
        QCOMPARE(reader.rows(kCopies), (Rows{{"0"}}));
        // A run not made has no row in the journal.
        QCOMPARE(reader.rows(kJournalRows), (Rows{{"0"}}));
        QCOMPARE(validationErrors(s.db.connectionString, server.settings().password), std::string());
    }

    // The server commits, but its answer never arrives (the link is cut
    // after): a new connection finds the copy made, and it can be undone.
    void aCommitCutAfterTheServerMadeItIsFoundMade()
    {
        LoopbackProxy proxy(sandbox().port);
        StartedWindow s("copy_commit_cut", {kMarkCommit, slowCommit(3000)}, kToday, sandbox(), proxy.port());
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        std::atomic<bool> cut{false};
        std::thread cutter([&] {
            if (!waitForCommit(s.db.connectionString, sandbox().password))
                return;
            proxy.stall();  // the server's answer stays in the proxy
            DatabaseSession reader(s.db.connectionString);
            for (int i = 0; i < 600; ++i) {
                if (reader.value(kCopies) == "4") {
                    proxy.cut();
                    proxy.resume();
                    cut = true;
                    return;
                }
                reader.commit();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        c.copyButton->click();
        QVERIFY(s.idle());
        cutter.join();
        QVERIFY(cut);
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Copier le planning ?",
                                               "information: La copie a bien été faite : 4 entrées créées."}));
        QCOMPARE(DatabaseSession(s.db.connectionString).rows(kJournalRows), (Rows{{"1"}}));
        QVERIFY(c.undoButton->isEnabled());
        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 4 entrées supprimées."));
    }

    // An undo's commit lost like a copy's, settled the same way, by the
    // journal: the server stopped in the undo's commit trigger (not made), or
    // its answer cut after it committed (made).
    void anUndosLostCommitIsSettled_data()
    {
        QTest::addColumn<bool>("serverStopped");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("live");
        QTest::newRow("server stopped in the commit")
            << true << "error: L'annulation n'a pas été faite : rien n'a été supprimé." << QString("4");
        QTest::newRow("answer cut after the commit")
            << false << "information: La copie a bien été annulée : 4 entrées supprimées." << QString("0");
    }
    void anUndosLostCommitIsSettled()
    {
        QFETCH(bool, serverStopped);
        QFETCH(QString, said);
        QFETCH(QString, live);
        PrivateServer server;
        LoopbackProxy proxy(server.settings().port);
        // The commit trigger takes its time for the undo only: the
        // transaction that marks the journal row undone.
        const std::string slowUndo =
            "CREATE TRIGGER LENTE_ANNULATION ON TRANSACTION COMMIT AS DECLARE T TIMESTAMP; DECLARE N INTEGER; BEGIN "
            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN BEGIN EXECUTE STATEMENT 'SELECT "
            "COUNT(*) FROM PLG_DUPLICATION_JOURNAL WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION AND JRN_ANNULEE_LE "
            "IS NOT NULL' INTO :N; IF (N > 0) THEN BEGIN IN AUTONOMOUS TRANSACTION DO INSERT INTO EN_VALIDATION VALUES "
            "(1); T = CAST('NOW' AS TIMESTAMP); WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < " +
            std::to_string(serverStopped ? 20000 : 3000) + ") DO T = T; END END END";
        StartedWindow s("undo_commit_lost", {kMarkCommit, slowUndo}, kToday, server.settings(), proxy.port());
        QVERIFY(copyWeek(s));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        const std::string password = server.settings().password;
        std::atomic<bool> done{false};
        std::thread breaker([&] {
            if (!waitForCommit(s.db.connectionString, password))
                return;
            if (serverStopped) {
                server.pause();
                server.resume();
                done = true;
                return;
            }
            proxy.stall();  // the server's answer stays in the proxy
            for (int i = 0; i < 600 && !done; ++i) {
                DatabaseSession reader(s.db.connectionString, password);
                if (reader.value("SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL WHERE JRN_ANNULEE_LE IS NOT NULL") ==
                    "1") {
                    proxy.cut();
                    proxy.resume();
                    done = true;
                }
                reader.commit();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        s.dialogs.shown.clear();
        s.dialogs.answers = {true};
        s.controls.undoButton->click();
        QVERIFY(s.idle());
        breaker.join();
        QVERIFY(done);
        QCOMPARE(s.dialogs.shown.last(), said);
        DatabaseSession reader(s.db.connectionString, password);
        QCOMPARE(reader.rows(std::string(kCopies) + " AND PLAN_SUPPRIME = 0"), (Rows{{live.toStdString()}}));
        // Made, the window's last run is no longer there to undo.
        QCOMPARE(s.controls.undoButton->isEnabled(), live != "0");
    }

    // "Arrêter" while the commit's triggers run: the commit is cancelled, the
    // run rolled back, and that is what is said.
    void aStopDuringTheCommitSaysTheCopyWasStopped()
    {
        StartedWindow s("copy_commit_stop", {kMarkCommit, slowCommit(20000)}, kToday);
        typeDate(s.controls.sourceStart, "02032026");
        s.controls.copyButton->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return DatabaseSession(s.db.connectionString).value("SELECT COUNT(*) FROM EN_VALIDATION") != "0"; },
            testsupport::kAsLongAsItTakes));
        QVERIFY(QTest::qWaitFor([&] { return s.dialogs.progressVisible; }, testsupport::kAsLongAsItTakes));
        s.dialogs.stop();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie arrêtée : rien n'a été copié."));
        DatabaseSession reader(s.db.connectionString);
        QCOMPARE(reader.rows(kCopies), (Rows{{"0"}}));
        QCOMPARE(reader.rows(kJournalRows), (Rows{{"0"}}));
        QVERIFY(!s.controls.undoButton->isEnabled());
    }

    // The tool's side of the link is reset as the commit starts while the
    // server's stays open and silent, the server still in its commit: the
    // outcome is settled as soon as the run's transaction ends, and the
    // journal says it was made. Longer than the limit, the tool ends the
    // lost attachment itself, and says the run was not made.
    void aCommitThroughAHalfOpenLinkIsSettled_data()
    {
        QTest::addColumn<int>("commitMs");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("made");
        QTest::newRow("committed") << 1000 << "information: La copie a bien été faite : 4 entrées créées."
                                   << QString("4");
        QTest::newRow("still committing at the limit")
            << 30000
            << "error: La copie n'a pas été faite : rien n'a été copié. Sa validation n'avait pas abouti au bout de "
               "8 secondes ; l'outil l'a interrompue."
            << QString("0");
    }
    void aCommitThroughAHalfOpenLinkIsSettled()
    {
        QFETCH(int, commitMs);
        QFETCH(QString, said);
        QFETCH(QString, made);
        const std::string rows = made.toStdString();
        LoopbackProxy proxy(sandbox().port);
        StartedWindow s("copy_commit_half_open", {kMarkCommit, slowCommit(commitMs)}, kToday, sandbox(), proxy.port(),
                        {.sampleData = true}, shortLimits());
        typeDate(s.controls.sourceStart, "02032026");
        std::thread cutter([&] {
            if (waitForCommit(s.db.connectionString, sandbox().password))
                proxy.halfCut();
        });
        s.controls.copyButton->click();
        QVERIFY(s.idle());
        cutter.join();
        QCOMPARE(s.dialogs.shown.size(), 2);
        QCOMPARE(s.dialogs.shown[1], said);
        DatabaseSession reader(s.db.connectionString);
        QCOMPARE(reader.rows(kCopies), (Rows{{rows}}));
        QCOMPARE(reader.rows(kJournalRows), (Rows{{rows == "0" ? "0" : "1"}}));
        QCOMPARE(s.controls.undoButton->isEnabled(), rows != "0");
        QCOMPARE(validationErrors(s.db.connectionString, sandbox().password), std::string());
    }

    // Nothing can be asked within the limit (the old link half open, new
    // ones stalled): the user is sent to the history, which shows the run
    // once the server can be reached, because it was made.
    void aCommitNotSettledWithinTheLimitIsShownByTheHistory()
    {
        LoopbackProxy proxy(sandbox().port);
        StartedWindow s("copy_commit_history", {kMarkCommit, slowCommit(1000)}, kToday, sandbox(), proxy.port(),
                        {.sampleData = true}, shortLimits());
        typeDate(s.controls.sourceStart, "02032026");
        std::thread cutter([&] {
            if (waitForCommit(s.db.connectionString, sandbox().password)) {
                proxy.stall();
                proxy.halfCut();
            }
        });
        s.controls.copyButton->click();
        QVERIFY(s.idle());
        cutter.join();
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].startsWith("error: La connexion au serveur a été perdue pendant la validation "
                                               "de la copie : elle a pu être faite ou non. Ouvrez l'historique pour "
                                               "le vérifier plus tard."),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY(!s.controls.undoButton->isEnabled());
        proxy.resume();
        s.dialogs.shown.clear();
        s.window.findChild<QPushButton*>("btnHistorique")->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.first(), QString("history: 1 runs"));
        QCOMPARE(s.dialogs.histories.last().rows[0].mid(6), (QStringList{"4", "en place"}));
    }

    // The network stalls during a long run: "Arrêter" gets no answer, so the
    // link is cut; the user is told, the server drops the work once it
    // notices, and the next action connects again.
    void aStalledServerIsLeftAfterArreter()
    {
        LoopbackProxy proxy(sandbox().port);
        StartedWindow s("copy_stall", heldAt(holdInsertAt(50000)), kToday, sandbox(), proxy.port(),
                        {.sampleData = true}, shortLimits());
        const WindowControls& c = s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool progress = false;
        s.dialogs.onProgress = [&] { progress = true; };
        c.copyButton->click();
        QVERIFY(
            QTest::qWaitFor([&] { return progress && runningProcedures(s.db) != "0"; }, testsupport::kAsLongAsItTakes));
        proxy.stall();
        s.dialogs.stop();
        QVERIFY(QTest::qWaitFor([&] { return s.window.state() == MainWindow::State::Ready; },
                                testsupport::kAsLongAsItTakes));
        QCOMPARE(s.dialogs.shown.last(), QString("error: Le serveur ne répond plus : rien n'a été copié."));
        proxy.resume();
        QVERIFY(QTest::qWaitFor([&] { return runningProcedures(s.db) == "0"; }, testsupport::kAsLongAsItTakes));
        DatabaseSession reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"2015"}}));
        // The next action connects again.
        fill(c, "1", "02032026", 1, "16032026", 1);
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
    }

    // Closed while the network stalls: the window goes in time (its limit
    // short here: nothing else could close it).
    void closingWhileTheServerStallsEndsInTime()
    {
        LoopbackProxy proxy(sandbox().port);
        StartedWindow s("copy_stall_close", heldAt(holdInsertAt(50000)), kToday, sandbox(), proxy.port(),
                        {.sampleData = true}, shortLimits());
        fill(s.controls, "2", "02032026", 1, "09032026", 52);
        s.controls.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return runningProcedures(s.db) != "0"; }, testsupport::kAsLongAsItTakes));
        proxy.stall();
        s.window.close();
        QVERIFY(QTest::qWaitFor([&] { return s.window.state() == MainWindow::State::Closed; },
                                testsupport::kAsLongAsItTakes));
        proxy.resume();
        QVERIFY(QTest::qWaitFor([&] { return runningProcedures(s.db) == "0"; }, testsupport::kAsLongAsItTakes));
        DatabaseSession reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"2015"}}));
    }

private:
    // A commit trigger of the tool's transactions: it marks the moment in a
    // transaction of its own, then takes its time.
    static inline const std::string kMarkCommit = "CREATE TABLE EN_VALIDATION (N INTEGER)";
    static inline const std::string kJournalRows = "SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL";
    static std::string slowCommit(int milliseconds)
    {
        return "CREATE TRIGGER LENTE_VALIDATION ON TRANSACTION COMMIT AS DECLARE T TIMESTAMP; BEGIN IF "
               "(RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS' AND NOT EXISTS (SELECT 1 FROM "
               "EN_VALIDATION)) THEN BEGIN IN AUTONOMOUS TRANSACTION DO INSERT INTO EN_VALIDATION VALUES (1); "
               "T = CAST('NOW' AS TIMESTAMP); WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < " +
               std::to_string(milliseconds) + ") DO T = T; END END";
    }
    // Waits until the trigger has begun: the commit is on its way.
    static bool waitForCommit(const std::string& database, const std::string& password)
    {
        for (int i = 0; i < 600; ++i) {
            DatabaseSession reader(database, password);
            if (reader.value("SELECT COUNT(*) FROM EN_VALIDATION") != "0")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The duplication procedures the server runs for any attachment: the
    // tool's runs and undos, and the duplication procedure called alone.
    static std::string runningProcedures(DatabaseSession& db)
    {
        DatabaseSession reader(db.connectionString);
        return reader.value("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                            "CURRENT_CONNECTION AND (MON$SQL_TEXT CONTAINING 'plg_dupliquer_semaine' OR "
                            "MON$SQL_TEXT CONTAINING 'PLG_DUPLICATION_COPIER' OR "
                            "MON$SQL_TEXT CONTAINING 'PLG_DUPLICATION_ANNULER')");
    }
};

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
