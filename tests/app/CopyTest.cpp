// "GO" and "Annuler la copie" through the real window, against the sandbox
// server, dialogs answered through the seam: what the confirmation says, what
// the run does and reports, the undo, stopping a long run, failures rolled
// back, lost connections.
#include "ApplicationErrorBox.h"
#include "CopyMessages.h"
#include "StartedWindow.h"
#include "Today.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

namespace {

const QChar kThin(0x202F);

// The copies of a run: rows of the local centre beyond the sample's own.
const char* kCopies = "SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999";

// Every row but the run's copies, as text, to see that nothing else moved.
Rows otherRows(DatabaseSession& reader)
{
    return reader.rows("SELECT PLAN_ID, PLAN_SUPPRIME, PLAN_NOTES, CAST(PLAN_DEBUT AS VARCHAR(24)) FROM PLANNING "
                       "WHERE PLAN_ID NOT BETWEEN 100000501 AND 199999999 ORDER BY PLAN_ID");
}

// Sets the window's fields as a user would: centre, source start, weeks,
// then destination start and copies.
void fill(const WindowControls& c, const QString& centre, const QString& sourceStart, int weeks,
          const QString& destinationStart, int copies)
{
    c.centres->setEditText(centre);
    typeDate(c.sourceStart, sourceStart);
    typeCount(c.weekCount, weeks);
    typeDate(c.destinationStart, destinationStart);
    typeCount(c.copyCount, copies);
}

// Rows enough for a run of many seconds: `count` entries of centre 2 in the
// week of 2 March 2026.
std::string manyEntries(int count)
{
    return "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(count) +
           ") DO BEGIN INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, "
           "PLAN_SUPPRIME) VALUES (300000000 + :I, :I, DATEADD(MOD(:I, 5) DAY TO TIMESTAMP '2026-03-02 08:00'), "
           "DATEADD(MOD(:I, 5) DAY TO TIMESTAMP '2026-03-02 12:00'), 2, 0); I = I + 1; END END";
}

}  // namespace

class CopyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanup() { setTodayForTesting(QDate()); }

    void goCopiesCommitsAndReports()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_go");
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        QCOMPARE(c.destinationStart->text(), QString("09/03/2026"));
        bool disabledDuringReport = false;
        dialogs.onInformation = [&] {
            disabledDuringReport = !c.copyButton->isEnabled() && !c.undoButton->isEnabled();
        };
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));
        // The sample's Monday 09/03 already holds what the first entry of
        // 02/03 would become: same people, place and hours.
        QCOMPARE(dialogs.questions[0].details,
                 QString("Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n"
                         "1 copie : 4 entrées du 09/03/2026 au 15/03/2026.\n"
                         "Attention : 1 de ces entrées existe déjà à la destination (copie déjà faite ?)."));
        QVERIFY(dialogs.questions[0].warning && dialogs.questions[0].cancelByDefault);
        QCOMPARE(dialogs.details[0], QString("4 entrées créées."));
        QVERIFY(disabledDuringReport);
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(c.undoButton->isEnabled());
        QVERIFY(!transactionOf(w).active());
        QVERIFY(!w.session().query().prepared());

        // Seen from another connection: committed, and nothing left open.
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999 ORDER BY PLAN_DEBUT"),
                 (Rows{{"2026-03-09", "Accueil des stagiaires", "1"},
                       {"2026-03-09", "Révision des procédures", "1"},
                       {"2026-03-10", "Entretien préalable", "1"},
                       {"2026-03-12", "Séance collective - salle B", "1"}}));
        QCOMPARE(reader.rows("SELECT CAL_TYPE, CAL_IDCTR, CAL_OUTIL FROM CONTEXT_ACTIVATION_LOG"),
                 (Rows{{"0", "1", "OUTILS"}}));
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
    }

    // What the confirmation says before anything is sent. Today is Wednesday
    // 04/03/2026 unless said otherwise; the sample's centre 1 has four live
    // entries in the week of 02/03, nine over four weeks, centre 2 two.
    void theConfirmationSaysWhatWillHappen_data()
    {
        QTest::addColumn<QStringList>("arrange");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("fields");  // centre, source start, weeks, destination, copies
        QTest::addColumn<bool>("copyFirst");
        QTest::addColumn<QString>("expected");     // the details, or the information text
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("cancelByDefault");
        const QDate today(2026, 3, 4);
        QTest::newRow("empty week: no question, nothing sent")
            << QStringList{} << today << QStringList{"1", "06042026", "1", "13042026", "1"} << false
            << "information: Aucune entrée à copier : le centre 1 n'a aucune entrée du 06/04/2026 au 12/04/2026."
            << false << false;
        QTest::newRow("deleted and other centres' rows left out")
            << QStringList{} << today << QStringList{"2", "02032026", "1", "09032026", "1"} << false
            << "Centre 2 : 2 entrées du 02/03/2026 au 08/03/2026.\n1 copie : 2 entrées du 09/03/2026 au 15/03/2026."
            << false << false;
        QTest::newRow("several weeks and copies")
            << QStringList{} << today << QStringList{"1", "02032026", "4", "30032026", "3"} << false
            << "Centre 1 : 9 entrées du 02/03/2026 au 29/03/2026.\n"
               "3 copies : 27 entrées du 30/03/2026 au 21/06/2026."
            << false << false;
        QTest::newRow("thousands")
            << QStringList{QString::fromStdString(manyEntries(412))} << today
            << QStringList{"2", "02032026", "1", "09032026", "3"} << false
            << "Centre 2 : 414 entrées du 02/03/2026 au 08/03/2026.\n3 copies : 1" + QString(kThin) +
                   "242 entrées du 09/03/2026 au 29/03/2026."
            << false << false;
        QTest::newRow("copied before: a warning, and Annuler by default")
            << QStringList{} << today << QStringList{"1", "02032026", "1", "09032026", "2"} << true
            << "Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n2 copies : 8 entrées du 09/03/2026 au 22/03/2026.\n"
               "Attention : 4 de ces entrées existent déjà à la destination (copie déjà faite ?)."
            << true << true;
        QTest::newRow("destination in the past")
            << QStringList{} << QDate(2026, 3, 20) << QStringList{"1", "02032026", "1", "16032026", "1"} << false
            << "Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n1 copie : 4 entrées du 16/03/2026 au 22/03/2026.\n"
               "Attention : la destination commence dans le passé."
            << true << false;
    }
    void theConfirmationSaysWhatWillHappen()
    {
        QFETCH(QStringList, arrange);
        QFETCH(QDate, today);
        QFETCH(QStringList, fields);
        QFETCH(bool, copyFirst);
        QFETCH(QString, expected);
        QFETCH(bool, warning);
        QFETCH(bool, cancelByDefault);
        setTodayForTesting(today);
        std::vector<std::string> sql;
        for (const QString& statement : arrange)
            sql.push_back(statement.toStdString());
        StartedWindow s("copy_preview", sql);
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        fill(c, fields[0], fields[1], fields[2].toInt(), fields[3], fields[4].toInt());
        if (copyFirst) {
            typeCount(c.copyCount, 1);
            c.copyButton->click();
            QVERIFY(waitUntilIdle(w));
            typeCount(c.copyCount, fields[4].toInt());
        }
        s.dialogs.shown.clear();
        s.dialogs.questions.clear();
        s.dialogs.confirmAnswer = false;
        DatabaseFixture::Reader before(s.db.connectionString);
        const Rows rowsBefore = before.rows("SELECT COUNT(*) FROM PLANNING");
        const Rows contextBefore = before.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG");

        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        if (expected.startsWith("information: ")) {
            QCOMPARE(s.dialogs.shown, QStringList{expected});
        } else {
            QCOMPARE(s.dialogs.shown, QStringList{"confirm: Copier le planning ?"});
            QCOMPARE(s.dialogs.questions[0].details, expected);
            QCOMPARE(s.dialogs.questions[0].warning, warning);
            QCOMPARE(s.dialogs.questions[0].cancelByDefault, cancelByDefault);
        }
        // Counting sent nothing that stays.
        QVERIFY(c.copyButton->isEnabled());
        DatabaseFixture::Reader after(s.db.connectionString);
        QCOMPARE(after.rows("SELECT COUNT(*) FROM PLANNING"), rowsBefore);
        QCOMPARE(after.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), contextBefore);
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
    }

    void goWithAnotherCentreStillDeclaresTheLocalOne()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_other");
        const WindowControls& c = *s.controls;
        c.centres->setCurrentIndex(1);
        QCOMPARE(c.centres->currentText(), QString("2"));
        typeDate(c.sourceStart, "02032026");
        typeCount(c.weekCount, 2);
        c.copyButton->click();
        QVERIFY(waitUntilIdle(*s.window));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QCOMPARE(s.dialogs.details.last(), QString("3 entrées créées."));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*), MIN(PLAN_CREATION_IDCTR), MAX(PLAN_CREATION_IDCTR) FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
                 (Rows{{"3", "1", "1"}}));
        QCOMPARE(reader.rows("SELECT CAL_IDCTR FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1"}}));
    }

    void cancelCopiesNothingAndLeavesNothingOpen()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_cancel", {}, false);
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown, QStringList{"confirm: Copier le planning ?"});
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        QVERIFY(!transactionOf(w).active());
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
        w.close();
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
    }

    // A failed run is rolled back entirely, its context call included; the
    // next run stands on its own.
    void badCentreTextsLeaveNothingThenAGoodRunCopies_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("shown");
        const QString title = applicationTitle(QCoreApplication::applicationFilePath());
        QTest::newRow("letters") << "abc" << "application error [" + title + "]: ";
        QTest::newRow("statement") << "1; DELETE FROM PLANNING" << "application error [" + title + "]: ";
        QTest::newRow("quote") << "1' OR '1'='1" << "application error [" + title + "]: ";
        QTest::newRow("empty") << "" << "information: Aucune entrée à copier : le centre  n'a aucune entrée";
    }
    void badCentreTextsLeaveNothingThenAGoodRunCopies()
    {
        QFETCH(QString, centre);
        QFETCH(QString, shown);
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_bad");
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.centres->setEditText(centre);
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith(shown), qPrintable(dialogs.shown[0]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());  // nothing to take back
        QVERIFY(!transactionOf(w).active());
        {
            DatabaseFixture::Reader reader(s.db.connectionString);
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
            QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
        }

        dialogs.shown.clear();
        c.centres->setEditText("1");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(dialogs.shown.last(), QString("information: Copie terminée"));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"19"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1"}}));
    }

    void aTypedCentreOutsideTheListIsPassedAsIs()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_typed", {"INSERT INTO PLANNING (PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, "
                                       "PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (400000001, '2026-03-03 09:00', "
                                       "'2026-03-03 10:00', 'Hors liste', 424242, 0)"});
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.centres->setEditText("424242");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(*s.window));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_CREATION_IDCTR FROM PLANNING "
                             "WHERE PLAN_NOTES = 'Hors liste' AND PLAN_ID < 400000000"),
                 (Rows{{"2026-03-10", "1"}}));
    }

    // A commit the server refuses: the run is rolled back, the server's
    // message shown, nothing left behind.
    void aRefusedCommitLeavesNothing()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_refused",
                        {"CREATE EXCEPTION E_REFUS 'Validation refusée'",
                         "CREATE TRIGGER REFUS_OUTILS ON TRANSACTION COMMIT AS BEGIN IF (RDB$GET_CONTEXT("
                         "'USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN EXCEPTION E_REFUS; END"});
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].contains("Validation refusée"), qPrintable(s.dialogs.shown[1]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
        w.close();
        QVERIFY(!connectionOf(w).connected());
    }

    void undoTakesBackExactlyTheLastCopy()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_undo");
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        DatabaseFixture::Reader reader(s.db.connectionString);
        const Rows untouched = otherRows(reader);
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QVERIFY(c.undoButton->isEnabled());
        s.dialogs.shown.clear();

        c.undoButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Supprimer les 4 entrées créées par la dernière copie ?",
                                               "information: Copie annulée : 4 entrées supprimées."}));
        QVERIFY(s.dialogs.questions.last().cancelByDefault);
        QVERIFY(!c.undoButton->isEnabled());
        QVERIFY(c.copyButton->isEnabled());
        DatabaseFixture::Reader after(s.db.connectionString);
        QCOMPARE(after.rows("SELECT COUNT(*), MIN(PLAN_SUPPRIME), MAX(PLAN_SUPPRIME) FROM PLANNING "
                            "WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
                 (Rows{{"4", "1", "1"}}));
        QCOMPARE(otherRows(after), untouched);
        // The undo declared the tool's context too.
        QCOMPARE(after.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"2"}}));
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
    }

    void undoKeepsWhatWasChangedSinceAndAnswersNo()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_undo_kept");
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        // A planner edits one of the copies in the meantime.
        s.db.exec("UPDATE PLANNING SET PLAN_NOTES = 'Modifiée' WHERE PLAN_ID = 100000501");
        s.db.commit();

        s.dialogs.answers = {false};  // the first answer: no
        c.undoButton->click();
        QVERIFY(waitUntilIdle(w));
        QVERIFY(c.undoButton->isEnabled());
        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), "information: Copie annulée : 3 entrées supprimées.\n"
                                         "1 entrée modifiée depuis la copie a été gardée.");
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT PLAN_ID, PLAN_SUPPRIME FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND "
                             "199999999 ORDER BY PLAN_ID"),
                 (Rows{{"100000501", "0"}, {"100000502", "1"}, {"100000503", "1"}, {"100000504", "1"}}));
    }

    // An entry being changed on another workstation makes the undo fail: it is
    // rolled back, says why, and can be tried again.
    void aFailedUndoIsRolledBackAndCanBeTriedAgain()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_undo_locked");
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        DatabaseSession other(s.db.connectionString);
        other.exec("UPDATE PLANNING SET PLAN_PLACE = PLAN_PLACE WHERE PLAN_ID = 100000502");  // not committed

        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(s.dialogs.shown[1].startsWith("error: La copie n'a pas été annulée : des entrées sont modifiées"),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY(c.undoButton->isEnabled());
        {
            DatabaseFixture::Reader reader(s.db.connectionString);
            QCOMPARE(reader.rows("SELECT MAX(PLAN_SUPPRIME) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND "
                                 "199999999"),
                     (Rows{{"0"}}));
        }
        other.transaction->rollback();
        c.undoButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 4 entrées supprimées."));
    }

    // A run stopped with "Arrêter" leaves nothing; the window keeps handling
    // its events all along.
    void aLongRunCanBeStoppedAndTheWindowStaysAlive()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_stop", {manyEntries(20000)});
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool eventDuringRun = false;
        s.dialogs.onProgress = [&] {
            // The progress box only appears through the window's own timer.
            QMetaObject::invokeMethod(
                &w, [&] { eventDuringRun = w.working(); }, Qt::QueuedConnection);
        };
        c.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return eventDuringRun; }, 30000));
        QVERIFY(!c.copyButton->isEnabled() && !c.undoButton->isEnabled());
        QCOMPARE(s.dialogs.progress, QStringList{"Copie en cours…"});
        s.dialogs.stop();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie arrêtée : rien n'a été copié."));
        QVERIFY(!s.dialogs.progressVisible);
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"20015"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));

        // The next run is not hit by the stop that came before.
        fill(c, "1", "02032026", 1, "09032026", 1);
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
    }

    void closingDuringARunStopsItThenCloses()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_close", {manyEntries(20000)});
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        fill(c, "2", "02032026", 1, "09032026", 52);
        bool progress = false;
        s.dialogs.onProgress = [&] { progress = true; };
        c.copyButton->click();
        QVERIFY(QTest::qWaitFor([&] { return progress; }, 30000));
        s.dialogs.shown.clear();
        w.close();
        QCOMPARE(s.dialogs.shown, QStringList{"confirm: Une copie est en cours. L'arrêter et fermer ?"});
        QVERIFY(QTest::qWaitFor([&] { return !w.isVisible() && !w.working(); }, 60000));
        QVERIFY(!connectionOf(w).connected());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"20015"}}));
    }

    // An administrator ends the tool's attachment while the question is on
    // screen: nothing is copied and the user is told; the next "GO" connects
    // again and copies.
    void aLostConnectionIsToldThenRecovered()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("copy_lost");
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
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
        QVERIFY(waitUntilIdle(w));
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
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows(kCopies), (Rows{{"4"}}));
    }

    // The server stops and starts again between two runs: the second run
    // connects again and copies. While it is down, a run says nothing was
    // copied.
    void aServerRestartIsRecovered()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        PrivateServer server;
        StartedWindow s(server.settings(), "copy_restart");
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));

        server.pause();
        server.resume();
        s.dialogs.shown.clear();
        typeDate(c.destinationStart, "16032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));

        server.pause();
        s.dialogs.shown.clear();
        typeDate(c.destinationStart, "23032026");
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.dialogs.shown[0].startsWith("error: La connexion au serveur a été perdue : rien n'a été copié."),
                 qPrintable(s.dialogs.shown[0]));
        server.resume();
        s.dialogs.shown.clear();
        c.copyButton->click();
        QVERIFY(waitUntilIdle(w));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));

        DatabaseSession reader(s.db.connectionString, server.settings().password);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN "
                             "100000501 AND 199999999 GROUP BY 1 ORDER BY 1"),
                 (Rows{{"2026-03-09", "2"}, {"2026-03-10", "1"}, {"2026-03-12", "1"},
                       {"2026-03-16", "2"}, {"2026-03-17", "1"}, {"2026-03-19", "1"},
                       {"2026-03-23", "2"}, {"2026-03-24", "1"}, {"2026-03-26", "1"}}));
        w.close();
    }
};

QTEST_MAIN(CopyTest)
#include "CopyTest.moc"
