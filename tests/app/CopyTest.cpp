// "GO" through the real window, against the sandbox server, dialogs answered
// through the seam: what the confirmation says before anything is sent, what
// the run does and reports, failures rolled back entirely.
#include "app/ApplicationErrorBox.h"
#include "tests/support/CopyFixture.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"

#include <cstdlib>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

}  // namespace

namespace {

// This is the narrow no-break space that French number formatting puts between groups of three
// digits. The "thousands" row needs it to spell 1 242 exactly as the window does; an ordinary
// space there would fail the comparison.
const QChar kThin(0x202F);

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. Nearly all of them follow one path: build a StartedWindow
// with its own database name and a fixed day, fill in the controls, press "GO", wait for idle(),
// then compare the dialogs recorded by the fake and read the tables through a separate connection.
// No test relies on what another left behind.
class CopyTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The expected texts are in French with French digit
    // grouping, so the locale is set here rather than taken from the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void goCopiesCommitsAndReports()
    {
        StartedWindow s("copy_go", {}, kToday);
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        // Only the source start is typed. The destination follows it by one week, from 02/03 to
        // 09/03, and the rest of the test relies on that because it never types a destination.
        typeDate(c.sourceStart, "02032026");
        QCOMPARE(c.destinationStart->text(), QString("09/03/2026"));
        // Nothing stays open while the question waits.
        std::string openDuringQuestion;
        // The hook runs while the question is on screen. The string starts out empty, so the later
        // comparison with "0" also fails if the question never came. Both hooks capture locals by
        // reference and must not be called after this function ends.
        dialogs.onConfirm = [&] { openDuringQuestion = openTransactions(s.db.connectionString); };
        bool disabledDuringReport = false;
        // Samples the buttons while the report is still displayed: neither another copy nor an
        // undo may be started from under it. The flag starts false, so a report that never appears
        // fails the test too.
        dialogs.onInformation = [&] {
            disabledDuringReport = !c.copyButton->isEnabled() && !c.undoButton->isEnabled();
        };
        // Pressed from the keyboard: the focus comes back to "GO", and no text
        // of the centre box is selected, so that a second Space copies again
        // rather than replacing the centre.
        w.activateWindow();
        // A widget holds the keyboard focus only inside the active window. Without this wait, the
        // focusWidget() check below could fail for reasons that have nothing to do with the copy.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        c.copyButton->setFocus();
        QTest::keyClick(c.copyButton, Qt::Key_Space);
        QVERIFY(s.idle());
        QCOMPARE(QApplication::focusWidget(), c.copyButton);
        QCOMPARE(c.centres->lineEdit()->selectedText(), QString());
        QCOMPARE(c.centres->currentText(), QString("1"));
        // Comparing the whole list pins the order and shows that no other dialog appeared between
        // the question and the report.
        QCOMPARE(dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));
        // The sample's Monday 09/03 already holds what the first entry of
        // 02/03 would become: same people, place and hours.
        QCOMPARE(dialogs.questions[0].details,
                 QString("Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n"
                         "1 copie : 4 entrées du 09/03/2026 au 15/03/2026.\n"
                         "La destination contient déjà 2 entrées du centre 1, du 09/03/2026 au 11/03/2026 : "
                         "« Remplacer » les marque supprimées et fait les copies à leur place.\n"
                         "L'entrée d'un autre centre qui s'y trouve n'est jamais touchée.\n"
                         "Attention : 1 des 4 entrées à créer existe déjà à la destination (copie déjà faite ?)."));
        // The warning comes from the last line of the details: one of the four entries to create
        // is already at the destination.
        QVERIFY(dialogs.questions[0].warning && dialogs.questions[0].cancelByDefault);
        QCOMPARE(dialogs.details[0], QString("4 entrées créées."));
        QVERIFY(disabledDuringReport);
        QCOMPARE(openDuringQuestion, std::string("0"));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(c.undoButton->isEnabled());

        // Seen from another connection: committed, and nothing left open.
        DatabaseFixture::Reader reader(s.db.connectionString);
        // The PLAN_ID range picks out the rows this run created and leaves the sample's own rows
        // out. Each copy falls seven days after its source, so an entry of Tuesday 03/03 lands on
        // 10/03, and the weekday is kept.
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999 ORDER BY PLAN_DEBUT"),
                 (Rows{{"2026-03-09", "Accueil des stagiaires", "1"},
                       {"2026-03-09", "Révision des procédures", "1"},
                       {"2026-03-10", "Entretien préalable", "1"},
                       {"2026-03-12", "Séance collective - salle B", "1"}}));
        // A single row means the context was declared once, by the run itself. The counting done
        // to build the question left none.
        QCOMPARE(reader.rows("SELECT CAL_TYPE, CAL_IDCTR, CAL_OUTIL FROM CONTEXT_ACTIVATION_LOG"),
                 (Rows{{"0", "1", "OUTILS"}}));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
    }

    // What the confirmation says before anything is sent. Today is Wednesday
    // 04/03/2026 unless said otherwise; the sample's centre 1 has four live
    // entries in the week of 02/03, nine over four weeks, centre 2 two.
    void theConfirmationSaysWhatWillHappen_data()
    {
        // SQL statements handed to StartedWindow in addition to the sample data. An empty list
        // means the sample alone.
        QTest::addColumn<QStringList>("arrange");
        QTest::addColumn<QDate>("today");
        // The order matters: the test passes these by position to fill(), turning the third and
        // fifth into integers.
        QTest::addColumn<QStringList>("fields");  // centre, source start, weeks, destination, copies
        // When true, a first run with one copy is made and committed before the question under
        // test is asked.
        QTest::addColumn<bool>("copyFirst");
        // The text also selects the check: one that starts with "information: " is compared with
        // the only dialog shown, any other with the details of the question.
        QTest::addColumn<QString>("expected");  // the details, or the information text
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("cancelByDefault");
        const QDate today(2026, 3, 4);
        // The two flags at the end of this row are not compared, since no question is asked when
        // there is nothing to copy.
        QTest::newRow("empty week: no question, nothing sent")
            << QStringList{} << today << QStringList{"1", "06042026", "1", "13042026", "1"} << false
            << "information: Aucune entrée à copier : le centre 1 n'a aucune entrée du 06/04/2026 au 12/04/2026."
            << false << false;
        // The source is centre 2, yet the entries offered for replacement are those of centre 1,
        // because copies are created under the local centre whatever the source. The row also
        // separates the two flags: an occupied destination alone makes Annuler the default without
        // raising a warning.
        QTest::newRow("deleted and other centres' rows left out")
            << QStringList{} << today << QStringList{"2", "02032026", "1", "09032026", "1"} << false
            << "Centre 2 : 2 entrées du 02/03/2026 au 08/03/2026.\n1 copie : 2 entrées du 09/03/2026 au 15/03/2026.\n"
               "La destination contient déjà 2 entrées du centre 1, du 09/03/2026 au 11/03/2026 : « Remplacer » les "
               "marque supprimées et fait les copies à leur place.\n"
               "L'entrée d'un autre centre qui s'y trouve n'est jamais touchée."
            << false << true;
        // Four weeks from 02/03 end on 29/03. Three copies of four weeks make twelve weeks, or 84
        // days, from 30/03 to 21/06, and 3 × 9 gives 27 entries. The five holidays are Easter
        // Monday, 1 May, 8 May, Ascension and Whit Monday. Holidays by themselves neither warn nor
        // change the default button.
        QTest::newRow("several weeks and copies")
            << QStringList{} << today << QStringList{"1", "02032026", "4", "30032026", "3"} << false
            << "Centre 1 : 9 entrées du 02/03/2026 au 29/03/2026.\n"
               "3 copies : 27 entrées du 30/03/2026 au 21/06/2026.\n"
               "Jours fériés : 5 jours, du 06/04/2026 au 25/05/2026 — 3 copies tombent ces jours-là."
            << false << false;
        // The 412 generated entries join the sample's two in centre 2, giving 414 for the week and
        // 3 × 414 = 1242 for the copies, the first total here long enough to need a digit
        // separator.
        QTest::newRow("thousands")
            << QStringList{QString::fromStdString(manyEntries(412))} << today
            << QStringList{"2", "02032026", "1", "09032026", "3"} << false
            << "Centre 2 : 414 entrées du 02/03/2026 au 08/03/2026.\n3 copies : 1" + QString(kThin) +
                   "242 entrées du 09/03/2026 au 29/03/2026.\nLa destination contient déjà 5 entrées du centre 1, du "
                   "09/03/2026 au 27/03/2026 : « Remplacer » les marque supprimées et fait les copies à leur place.\n"
                   "L'entrée d'un autre centre qui s'y trouve n'est jamais touchée."
            << false << true;
        // The seven entries at the destination are the sample's two in the week of 09/03, the four
        // made by the first run and one on 16/03. Only four of the eight count as already
        // existing: the sample's identical Monday entry and the first run's copy of it match the
        // same entry to create, which is counted once.
        QTest::newRow("copied before: a warning, and Annuler by default")
            << QStringList{} << today << QStringList{"1", "02032026", "1", "09032026", "2"} << true
            << "Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n2 copies : 8 entrées du 09/03/2026 au 22/03/2026.\n"
               "La destination contient déjà 7 entrées du centre 1, du 09/03/2026 au 16/03/2026 : « Remplacer » les "
               "marque supprimées et fait les copies à leur place.\n"
               "L'entrée d'un autre centre qui s'y trouve n'est jamais touchée.\n"
               "Attention : 4 des 8 entrées à créer existent déjà à la destination (copie déjà faite ?)."
            << true << true;
        // Employee 601 is already planned elsewhere on Monday morning 09/03.
        QTest::newRow("double-booked employee")
            << QStringList{"INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, "
                           "PLAN_SUPPRIME) VALUES (700000001, 601, '2026-03-09 11:00', '2026-03-09 13:00', 7, 0)"}
            << today << QStringList{"2", "02032026", "1", "09032026", "1"} << false
            << "Centre 2 : 2 entrées du 02/03/2026 au 08/03/2026.\n1 copie : 2 entrées du 09/03/2026 au 15/03/2026.\n"
               "La destination contient déjà 2 entrées du centre 1, du 09/03/2026 au 11/03/2026 : « Remplacer » les "
               "marque supprimées et fait les copies à leur place.\n"
               "Les 2 entrées d'autres centres qui s'y trouvent ne sont jamais touchées.\n"
               "Attention : 1 copie chevauche une entrée existante du même employé."
            << true << true;
        // The day is moved to 20/03, after the destination start of 16/03, and that alone brings
        // the warning. With a single entry in the way, the sentence also switches to its singular
        // form, with one date instead of a range.
        QTest::newRow("destination in the past")
            << QStringList{} << QDate(2026, 3, 20) << QStringList{"1", "02032026", "1", "16032026", "1"} << false
            << "Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n1 copie : 4 entrées du 16/03/2026 au 22/03/2026.\n"
               "La destination contient déjà 1 entrée du centre 1, le 16/03/2026 : « Remplacer » la marque supprimée "
               "et fait les copies à sa place.\nAttention : la destination commence dans le passé."
            << true << true;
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
        std::vector<std::string> sql;
        for (const QString& statement : arrange)
            sql.push_back(statement.toStdString());
        StartedWindow s("copy_preview", sql, today);
        const WindowControls& c = s.controls;
        fill(c, fields[0], fields[1], fields[2].toInt(), fields[3], fields[4].toInt());
        // The first run needs an answer that lets it go through, so it has to come before
        // confirmAnswer is set to false below. The copy count is then put back to the row's own
        // value.
        if (copyFirst) {
            typeCount(c.copyCount, 1);
            c.copyButton->click();
            QVERIFY(s.idle());
            typeCount(c.copyCount, fields[4].toInt());
        }
        // Forgets what the first run recorded, so that index 0 below is the question under test.
        // Answering no from here on stops the run right after its question.
        s.dialogs.shown.clear();
        s.dialogs.questions.clear();
        s.dialogs.confirmAnswer = false;
        // The counts are taken after the optional first run, so its rows belong to the baseline
        // and only the refused attempt is measured.
        DatabaseFixture::Reader before(s.db.connectionString);
        const Rows rowsBefore = before.rows("SELECT COUNT(*) FROM PLANNING");
        const Rows contextBefore = before.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG");

        c.copyButton->click();
        QVERIFY(s.idle());
        if (expected.startsWith("information: ")) {
            QCOMPARE(s.dialogs.shown, QStringList{expected});
        } else {
            // The list holds the question and nothing else: a refusal is followed by neither a
            // report nor an error.
            QCOMPARE(s.dialogs.shown, QStringList{"confirm: Copier le planning ?"});
            QCOMPARE(s.dialogs.questions[0].details, expected);
            QCOMPARE(s.dialogs.questions[0].warning, warning);
            QCOMPARE(s.dialogs.questions[0].cancelByDefault, cancelByDefault);
            // Only the double-booked row mentions an overlap. The copy runs from 08:00 to 12:00
            // and the inserted entry from 11:00 to 13:00, so they share the hour from 11:00 to
            // 12:00. The longer text must name the employee, the day, both time spans and the
            // other centre.
            if (expected.contains("chevauche"))
                QCOMPARE(
                    s.dialogs.questions[0].more,
                    QString("Copies qui chevauchent une entrée du même employé :\n"
                            "Employé 601, le 09/03/2026 : copie 08:00–12:00, entrée existante 11:00–13:00 (centre 7)"));
        }
        // Counting sent nothing that stays.
        QVERIFY(c.copyButton->isEnabled());
        DatabaseFixture::Reader after(s.db.connectionString);
        QCOMPARE(after.rows("SELECT COUNT(*) FROM PLANNING"), rowsBefore);
        QCOMPARE(after.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), contextBefore);
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
    }

    void goWithAnotherCentreStillDeclaresTheLocalOne()
    {
        StartedWindow s("copy_other", {}, kToday);
        const WindowControls& c = s.controls;
        // Choosing from the list changes only which entries are read. The local centre stays 1,
        // which the queries below check in both tables.
        c.centres->setCurrentIndex(1);
        QCOMPARE(c.centres->currentText(), QString("2"));
        typeDate(c.sourceStart, "02032026");
        typeCount(c.weekCount, 2);
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        // Over two weeks centre 2 has three live entries: the two in the week of 02/03 and one in
        // the week after.
        QCOMPARE(s.dialogs.details.last(), QString("3 entrées créées."));
        DatabaseFixture::Reader reader(s.db.connectionString);
        // With the minimum and maximum both at 1, all three copies carry the local centre and none
        // kept the centre 2 of its source.
        QCOMPARE(reader.rows("SELECT COUNT(*), MIN(PLAN_CREATION_IDCTR), MAX(PLAN_CREATION_IDCTR) FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
                 (Rows{{"3", "1", "1"}}));
        QCOMPARE(reader.rows("SELECT CAL_IDCTR FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1"}}));
    }

    void cancelCopiesNothingAndLeavesNothingOpen()
    {
        StartedWindow s("copy_cancel", {}, kToday);
        s.dialogs.confirmAnswer = false;
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown, QStringList{"confirm: Copier le planning ?"});
        QVERIFY(c.copyButton->isEnabled());
        // Undo becomes available through a committed run. A refused question gives it nothing to
        // take back.
        QVERIFY(!c.undoButton->isEnabled());
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
        // The window is closed before the final counts, so they also cover anything that closing
        // might have written.
        QVERIFY(s.close());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        // The sample holds 15 rows, deleted ones included, since the query does not filter on
        // PLAN_SUPPRIME. Other tests in this class compare with the same number.
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
    }

    // A centre that is not a plain decimal number is refused before anything
    // is sent: the user reads first that nothing was copied, then why, in
    // French. The next run stands on its own.
    void badCentreTextsLeaveNothingThenAGoodRunCopies_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("details");
        // Error boxes are recorded with their title, which is built from the path of the running
        // program. It is computed here because the test program's name is part of it.
        const QString box = "application error [" + applicationTitle(QCoreApplication::applicationFilePath()) + "]: ";
        // What happened comes first and the reason follows on the next line. The rows for an empty
        // centre use only the box prefix, because no copy was attempted and there is no failure to
        // announce.
        const QString failed = box + "La copie a échoué : rien n'a été copié.\n";
        QTest::newRow("letters") << "abc" << failed + "« abc » n'est pas un numéro de centre."
                                 << "";
        QTest::newRow("statement") << "1; DELETE FROM PLANNING"
                                   << failed + "« 1; DELETE FROM PLANNING » n'est pas un numéro de centre."
                                   << "";
        QTest::newRow("quote") << "1' OR '1'='1" << failed + "« 1' OR '1'='1 » n'est pas un numéro de centre."
                               << "";
        // What the server would read as a number but the question would name
        // otherwise.
        for (const char* centre : {"1e0", "0x1", "+1", "1.0", "€"})
            QTest::addRow("%s", centre) << QString(centre)
                                        << failed + QString("« %1 » n'est pas un numéro de centre.").arg(centre) << "";
        // Forty digits are all decimal, so this row shows that the length of the number is checked
        // as well as its characters.
        QTest::newRow("longer than the column")
            << QString(40, '7') << failed + "« " + QString(40, '7') + " » n'est pas un numéro de centre."
            << "";
        // Nothing is sent.
        QTest::newRow("empty") << "" << box + "Choisissez un centre."
                               << "";
        // Blanks are treated like an empty field: the user is asked to choose a centre instead of
        // being told that "  " is not a number.
        QTest::newRow("blanks") << "  " << box + "Choisissez un centre."
                                << "";
    }
    void badCentreTextsLeaveNothingThenAGoodRunCopies()
    {
        QFETCH(QString, centre);
        QFETCH(QString, shown);
        QFETCH(QString, details);
        StartedWindow s("copy_bad", {}, kToday);
        FakeDialogs& dialogs = s.dialogs;
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        // Puts the text straight into the edit field without selecting an item of the list, as
        // typing would.
        c.centres->setEditText(centre);
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(dialogs.shown, QStringList{shown});
        QVERIFY2(dialogs.errorDetails[0].contains(details), qPrintable(dialogs.errorDetails[0]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());  // nothing to take back
        {
            // The braces end this reader before the next run starts, and a new one is opened to
            // look at the result.
            DatabaseFixture::Reader reader(s.db.connectionString);
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
            QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
        }

        // The same window is used again, so a state left over from the refused attempt would show
        // up here. Only the centre is corrected; the dates typed earlier still apply.
        dialogs.shown.clear();
        c.centres->setEditText("1");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(dialogs.shown.last(), QString("information: Copie terminée"));
        DatabaseFixture::Reader reader(s.db.connectionString);
        // The 15 sample rows plus the four copies of the good run make 19. The single context row
        // below shows that the refused attempt declared nothing.
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"19"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1"}}));
    }

    // A span that would end after 31/12/9999: its end shows no year that
    // went round, and "GO" refuses it, nothing sent.
    void aSpanBeyondTheLastDateIsRefused()
    {
        StartedWindow s("copy_last_date", {}, kToday);
        const WindowControls& c = s.controls;
        // Even one week from 27/12/9999 would end on 02/01/10000, so the 52 copies lie far past
        // the limit.
        fill(c, "1", "02032026", 1, "27129999", 52);
        QVERIFY2(!c.destinationEnd->lineEdit()->displayText().contains("1000"),
                 qPrintable(c.destinationEnd->lineEdit()->displayText()));
        // Stricter than the check above: no digit at all may remain, so the end field cannot show
        // a date that looks plausible but is wrong.
        QVERIFY(!c.destinationEnd->lineEdit()->displayText().contains(QRegularExpression("[0-9]")));
        c.copyButton->click();
        QVERIFY(s.idle());
        // One dialog means the refusal came in place of the question, not after it.
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.dialogs.shown[0].endsWith("La copie a échoué : rien n'a été copié.\nLa copie finirait après le "
                                             "31/12/9999 : choisissez une destination plus proche ou moins de "
                                             "semaines ou de copies."),
                 qPrintable(s.dialogs.shown[0]));
        // The source side keeps the same rule. A week starting on 31/12/9999 would end on
        // 06/01/10000, so its end field must show no digits either.
        typeDate(c.sourceStart, "31129999");
        QVERIFY(!c.sourceEnd->lineEdit()->displayText().contains(QRegularExpression("[0-9]")));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
    }

    // The centre typed is sent as the number it is.
    void aTypedCentreOutsideTheListIsPassedAsIs()
    {
        // The inserted row has a PLAN_ID above the range used for copies, which lets the query at
        // the end separate it from its copy by PLAN_ID < 400000000 even though both carry the same
        // note.
        StartedWindow s("copy_typed",
                        {"INSERT INTO PLANNING (PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, "
                         "PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (400000001, '2026-03-03 09:00', "
                         "'2026-03-03 10:00', 'Hors liste', 424242, 0)"},
                        kToday);
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        c.centres->setEditText("424242");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        DatabaseFixture::Reader reader(s.db.connectionString);
        // The entry of 03/03 is found under centre 424242, and its copy lands on 10/03 under
        // centre 1, like the copies made from a listed centre.
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_CREATION_IDCTR FROM PLANNING "
                             "WHERE PLAN_NOTES = 'Hors liste' AND PLAN_ID < 400000000"),
                 (Rows{{"2026-03-10", "1"}}));
    }

    // Copies already there: the question offers to make only the missing
    // ones (Annuler stays the default); the result says what was left out,
    // and the undo takes such a run back like any other. With holidays left
    // out too, both apply.
    void copyOnlyWhatIsMissing_data()
    {
        QTest::addColumn<bool>("skipHolidays");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("undone");
        // Two copies of four entries make eight. The week of 04/05 was filled by the first run, so
        // four are left out and the four of the week of 11/05 are created.
        QTest::newRow("missing only") << false << "4 entrées créées (4 déjà présentes, non copiées)."
                                      << "information: Copie annulée : 4 entrées supprimées.";
        // The Thursday of 14/05/2026 is Ascension.
        QTest::newRow("missing, not on holidays")
            << true << "3 entrées créées (4 déjà présentes, 1 tombant un jour férié, non copiées)."
            << "information: Copie annulée : 3 entrées supprimées.";
    }
    void copyOnlyWhatIsMissing()
    {
        QFETCH(bool, skipHolidays);
        QFETCH(QString, result);
        QFETCH(QString, undone);
        StartedWindow s("copy_missing", {}, kToday);
        const WindowControls& c = s.controls;
        // The first run fills only the week of 04/05. Raising the copy count to 2 afterwards
        // covers that week again and adds the week of 11/05.
        fill(c, "1", "02032026", 1, "04052026", 1);
        c.copyButton->click();
        QVERIFY(s.idle());
        DatabaseSession reader(s.db.connectionString);
        const Rows before = reader.rows("SELECT COUNT(*) FROM PLANNING");
        s.dialogs.shown.clear();
        // Replaces the plain yes of the fake with a choice of its own. It stays in force until
        // reset, which is done before the undo so that its dialog gets the usual answer.
        s.dialogs.copyAnswer = CopyAnswer{CopyAnswer::Choice::CopyMissing, skipHolidays};
        typeCount(c.copyCount, 2);
        c.copyButton->click();
        QVERIFY(s.idle());
        // A reference into the recorded list: it may be used only until another question is added,
        // so its checks come before the undo.
        const Question& asked = s.dialogs.questions.last();
        QVERIFY(asked.offerMissingOnly && asked.cancelByDefault);
        // 08/05 is listed although no copy falls on it: the source week has entries on Monday,
        // Tuesday and Thursday only. The Thursday entry lands on 14/05 in the second week, hence
        // one copy on a holiday.
        QVERIFY2(
            asked.details.endsWith("Jours fériés : 08/05/2026 (Victoire 1945), 14/05/2026 (Ascension) — 1 copie "
                                   "tombe ces jours-là.\nAvec « Ne pas copier sur les jours fériés », « Remplacer » "
                                   "marque aussi supprimées les entrées du centre 1 de ces jours-là, sans rien y "
                                   "copier."),
            qPrintable(asked.details));
        QVERIFY(asked.offerSkipHolidays);
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QCOMPARE(s.dialogs.details.last(), result);
        // The copies of the week of 11/05 only, never twice.
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN "
                             "100000501 AND 199999999 GROUP BY 1 ORDER BY 1"),
                 skipHolidays ? (Rows{{"2026-05-04", "2"},
                                      {"2026-05-05", "1"},
                                      {"2026-05-07", "1"},
                                      {"2026-05-11", "2"},
                                      {"2026-05-12", "1"}})
                              : (Rows{{"2026-05-04", "2"},
                                      {"2026-05-05", "1"},
                                      {"2026-05-07", "1"},
                                      {"2026-05-11", "2"},
                                      {"2026-05-12", "1"},
                                      {"2026-05-14", "1"}}));
        s.dialogs.copyAnswer.reset();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), undone);
        // Ends the reader's transaction, so the count below is not taken from a view older than
        // the undo.
        reader.commit();
        // Four live copies remain in both cases: those of the first run. The undo takes back the
        // latest run only, whether that one created four entries or three.
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_ID BETWEEN "
                             "100000501 AND 199999999"),
                 (Rows{{"4"}}));
        Q_UNUSED(before);
    }

    // A database the server keeps read-only: the question comes, the copy is
    // refused, and the user reads why in French.
    void aReadOnlyDatabaseIsSaidSo()
    {
#ifdef _WIN32
        QSKIP("gfix makes the database read-only, from a shell: not in the Windows tests");
#endif
        std::string database;
        {
            // The block closes the fixture's connection before gfix runs, since changing the mode
            // needs the database to itself. The procedure is installed first because a read-only
            // database could no longer accept it. The connection string is copied out because the
            // fixture does not outlive the block.
            DatabaseFixture db("copy_readonly", {.sampleData = true});
            db.commit();
            duplication::ScriptRunner runner(*db.transaction, duplication::procedureScript());
            duplication::installDuplicationProcedure(*db.transaction, runner);
            database = db.connectionString;
        }
        // gfix takes its user and password from the ISC_ variables, which are set for this one
        // command. The VAR=value prefix and the single quotes are POSIX shell syntax.
        const std::string command =
            "ISC_USER=SYSDBA ISC_PASSWORD='" + sandbox().password + "' gfix -mode read_only '" + database + "'";
        QCOMPARE(std::system(command.c_str()), 0);
        SettingsFolder folder(aliasOf(database));
        // The window is assembled by hand here, because the database has to be prepared and
        // switched to read-only before anything starts on it.
        WindowUnderTest tool(folder.folder(), kToday);
        QVERIFY(tool.start());
        // Starting must succeed on a read-only database: the failure belongs to the copy, not to
        // the connection.
        QCOMPARE(tool.window.state(), MainWindow::State::Ready);
        typeDate(tool.controls.sourceStart, "02032026");
        tool.controls.copyButton->click();
        QVERIFY(waitUntilIdle(tool.window, tool.controller));
        // The question, which only needs reading, then the error.
        QCOMPARE(tool.dialogs.shown.size(), 2);
        QVERIFY2(tool.dialogs.shown[1].endsWith("]: La copie a échoué : rien n'a été copié.\nLa base de données est "
                                                "en lecture seule : rien ne peut y être écrit."),
                 qPrintable(tool.dialogs.shown[1]));
        // The server's own English wording is kept in the details, beside the French explanation
        // in the box.
        QVERIFY(tool.dialogs.errorDetails[0].contains("read-only"));
    }

    // A commit the server refuses: the run is rolled back, the server's
    // message shown, nothing left behind.
    void aRefusedCommitLeavesNothing()
    {
        // The exception is created first because the trigger names it. The trigger fires on every
        // commit in the database, so it tests a context variable of the transaction and refuses
        // only those where OUTIL is 'OUTILS'; other commits go through.
        StartedWindow s("copy_refused",
                        {"CREATE EXCEPTION E_REFUS 'Validation refusée'",
                         "CREATE TRIGGER REFUS_OUTILS ON TRANSACTION COMMIT AS BEGIN IF (RDB$GET_CONTEXT("
                         "'USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN EXCEPTION E_REFUS; END"},
                        kToday);
        const WindowControls& c = s.controls;
        typeDate(c.sourceStart, "02032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 2);
        // The text ends with the general sentence: this refusal has no French explanation of its
        // own, so the server's message is found in the details.
        QVERIFY2(s.dialogs.shown[1].endsWith("]: La copie a échoué : rien n'a été copié."),
                 qPrintable(s.dialogs.shown[1]));
        QVERIFY2(s.dialogs.errorDetails[0].contains("Validation refusée"), qPrintable(s.dialogs.errorDetails[0]));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (Rows{{"15"}}));
        // The context row disappears together with the copies, so both were written in the
        // transaction that was rolled back.
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"0"}}));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
        QVERIFY(s.close());
        // After closing, openTransactions() answers "not connected" instead of a count, which
        // shows that the failed commit did not keep the connection alive.
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
    }
};

// Supplies main() and creates the QApplication before any slot runs, which the widgets and the
// application path used in the data rows depend on. The moc output is included after it because a
// class with Q_OBJECT is defined in this .cpp rather than in a header.
QTEST_MAIN(CopyTest)
#include "CopyTest.moc"
