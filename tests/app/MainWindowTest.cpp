// The window as a whole: layout, start-up and stop, preparation and the "GO"
// run, against the sandbox server, dialogs answered through the seam.
#include "Connection.h"
#include "DatabaseFixture.h"
#include "FakeDialogs.h"
#include "MainWindow.h"
#include "Password.h"
#include "Query.h"
#include "Sandbox.h"
#include "Today.h"
#include "Transaction.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

namespace {

// A program folder holding the configuration and password files.
struct ProgramDir {
    explicit ProgramDir(const std::string& alias, int port = testsupport::sandbox().port,
                        const std::string& password = testsupport::sandbox().password)
    {
        std::ofstream(path("oltrixq7.conf"))
            << "[Serveur0]\r\nIpServeur=" << testsupport::sandbox().host << "\r\nPortDonnee=" << port
            << "\r\nAlias=" << alias << "\r\n";
        std::ofstream(path("oltrixq7.pwd")) << db::unscramblePassword(password) << "\r\n";
    }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

std::string aliasOf(const std::string& connectionString)
{
    return connectionString.substr(connectionString.find(':') + 1);
}

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A window started on a fresh sample database, its dialogs answered by the seam.
struct StartedWindow {
    explicit StartedWindow(const std::string& name, const std::vector<std::string>& arrange = {},
                           bool confirm = true)
        : db(name, {.sampleData = true})
    {
        dialogs.confirmAnswer = confirm;
        for (const std::string& sql : arrange) {
            db.exec(sql);
            db.commit();
        }
        program = std::make_unique<ProgramDir>(aliasOf(db.connectionString));
        window = std::make_unique<TfrmMain>(program->dir.path());
        window->show();
    }

    FakeDialogs dialogs;
    testsupport::DatabaseFixture db;
    std::unique_ptr<ProgramDir> program;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanup() { setTodayForTesting(QDate()); }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label7") << "Label7" << QRect(16, 8, 45, 16) << "Source";
        QTest::newRow("Label9") << "Label9" << QRect(80, 29, 33, 13) << "Centre";
        QTest::newRow("cbCentres") << "cbCentres" << QRect(80, 45, 73, 21) << "cbCentres";
        QTest::newRow("Label2") << "Label2" << QRect(80, 72, 69, 13) << "Date de début";
        QTest::newRow("Label3") << "Label3" << QRect(192, 72, 75, 13) << "Nb de semaines";
        QTest::newRow("eSrcDebut") << "eSrcDebut" << QRect(80, 88, 95, 21) << "";
        QTest::newRow("eSrcSemaines") << "eSrcSemaines" << QRect(192, 88, 73, 21) << "1";
        QTest::newRow("Label4") << "Label4" << QRect(80, 112, 53, 13) << "Date de fin";
        QTest::newRow("eSrcFin") << "eSrcFin" << QRect(80, 128, 95, 21) << "";
        QTest::newRow("Label8") << "Label8" << QRect(16, 176, 74, 16) << "Destination";
        QTest::newRow("Label5") << "Label5" << QRect(80, 200, 69, 13) << "Date de début";
        QTest::newRow("Label6") << "Label6" << QRect(192, 200, 61, 13) << "Nb de copies";
        QTest::newRow("eDstDebut") << "eDstDebut" << QRect(80, 216, 95, 21) << "";
        QTest::newRow("eDstSemaines") << "eDstSemaines" << QRect(192, 216, 73, 21) << "1";
        QTest::newRow("Label1") << "Label1" << QRect(80, 240, 53, 13) << "Date de fin";
        QTest::newRow("eDstFin") << "eDstFin" << QRect(80, 256, 95, 21) << "";
        QTest::newRow("btnCopy") << "btnCopy" << QRect(280, 280, 75, 25) << "GO";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        TfrmMain w(QStringLiteral("/nonexistent"));
        QCOMPARE(w.layoutScale(), 1.0);  // offscreen screens are 96 dpi
        QWidget* control = w.findChild<QWidget*>(name);
        QVERIFY(control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels keep their place and grow to fit their text.
            QCOMPARE(label->pos(), geometry.topLeft());
            QVERIFY(label->width() >= geometry.width() && label->height() >= geometry.height());
            QVERIFY(label->width() >= label->sizeHint().width());
            QCOMPARE(label->text(), text);
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
        else if (auto* box = qobject_cast<QComboBox*>(control))
            QCOMPARE(box->currentText(), text);
        const bool title = name == "Label7" || name == "Label8";
        QCOMPARE(control->font().family(), QString("Tahoma"));
        QCOMPARE(control->font().pixelSize(), title ? 13 : 11);
        QCOMPARE(control->font().bold(), title);
        QCOMPARE(QFontInfo(control->font()).bold(), title);
    }

    void scalesOnAScreenOfAnotherResolution()
    {
        TfrmMain::setScreenDpiForTesting(144);
        TfrmMain w(QStringLiteral("/nonexistent"));
        TfrmMain::setScreenDpiForTesting(0);
        // Fonts first, by 144 / 96; then the layout by the new line height / 13.
        QCOMPARE(w.font().pixelSize(), 17);
        QCOMPARE(w.Label7->font().pixelSize(), 20);
        const double scale = QFontMetrics(w.font()).height() / 13.0;
        QCOMPARE(w.layoutScale(), scale);
        QVERIFY(scale > 1.2);
        auto s = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
        QCOMPARE(w.btnCopy->geometry(), QRect(s(280), s(280), s(75), s(25)));
        QCOMPARE(w.eDstFin->geometry(), QRect(s(80), s(256), s(95), s(21)));
        QCOMPARE(w.size(), QSize(s(368), s(319)));
    }

    void windowSettingsAndInitialStates()
    {
        FakeDialogs dialogs;
        TfrmMain w(QStringLiteral("/nonexistent"));
        QCOMPARE(w.windowTitle(), QString("Duplication de semaine de planning"));
        QCOMPARE(QFontInfo(w.font()).family(), QString("Tahoma"));  // the face really found
        QCOMPARE(w.size(), QSize(368, 319));
        QCOMPARE(w.lCentre->text(), QString());
        QVERIFY(!w.btnCopy->isEnabled());
        QVERIFY(!w.btnCopy->isDefault() && !w.btnCopy->autoDefault());
        QVERIFY(!w.eSrcFin->isEnabled() && !w.eDstFin->isEnabled());
        QCOMPARE(w.cbCentres->count(), 0);
        QVERIFY(w.cbCentres->isEditable());
        QCOMPARE(w.cbCentres->maxVisibleItems(), 8);
        // Resizing leaves the controls where they are.
        w.resize(600, 500);
        QCOMPARE(w.btnCopy->geometry(), QRect(280, 280, 75, 25));
    }

    void unreachableServerEndsBeforeTheWindowIsSeen_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("closed port") << 1 << "127.0.0.1/1:Q7_Gestion";
        QTest::newRow("port -1") << -1 << "127.0.0.1/-1:Q7_Gestion";
    }
    void unreachableServerEndsBeforeTheWindowIsSeen()
    {
        QFETCH(int, port);
        QFETCH(QString, connectionString);
        FakeDialogs dialogs;
        QTemporaryDir dir;
        std::ofstream(QDir(dir.path()).filePath("oltrixq7.conf").toStdString())
            << "[Serveur0]\nPortDonnee=" << port << "\n";
        TfrmMain w(dir.path());
        w.show();
        QVERIFY(w.closedAtStartup());
        QVERIFY(!w.isVisible());
        QCOMPARE(QString::fromStdString(w.dbOltrix->dbName()), connectionString);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith("error: Impossible de se connecter\n\r"), qPrintable(dialogs.shown[0]));
        QVERIFY(dialogs.shown[0].size() > QString("error: Impossible de se connecter\n\r").size());
        QVERIFY(TfrmMainTestAccess::CloseDatabase(w));
    }

    void noConfigurationFileMeansTheDefaults()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        TfrmMain w(dir.path());
        w.show();
        QCOMPARE(w.dbOltrix->dbName(), std::string("127.0.0.1/3050:Q7_Gestion"));
        QCOMPARE(w.dbOltrix->dbParams(),
                 (std::vector<std::string>{"user_name=SYSDBA", "password=", "lc_ctype=ISO8859_1"}));
    }

    void aWindowsConfigurationFileIsReadInItsCodePage()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        std::ofstream(QDir(dir.path()).filePath("oltrixq7.conf").toStdString(), std::ios::binary)
            << "[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=1\r\nAlias=C:\\Donn\xe9\x65s\\Q7.FDB\r\n";
        TfrmMain w(dir.path());
        w.show();
        QCOMPARE(QString::fromStdString(w.dbOltrix->dbName()), QString("127.0.0.1/1:C:\\Données\\Q7.FDB"));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void wrongPasswordIsRefusedWithoutShowingIt()
    {
        FakeDialogs dialogs;
        testsupport::DatabaseFixture db("window_password", {.sampleData = true});
        const std::string wrong = "Pas-le-bon-mot-de-passe";
        ProgramDir program(aliasOf(db.connectionString), testsupport::sandbox().port, wrong);
        TfrmMain w(program.dir.path());
        w.show();
        QVERIFY(w.closedAtStartup());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].startsWith("error: Impossible de se connecter\n\r"));
        QVERIFY(!dialogs.shown[0].contains(QString::fromStdString(wrong)));
        QVERIFY(!dialogs.shown[0].contains(QString::fromStdString(db::unscramblePassword(wrong))));
    }

    void startUpPreparesTheWindow()
    {
        StartedWindow s("window_start");
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        const testsupport::DatabaseFixture& db = s.db;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join('|')));
        QCOMPARE(w.lCentre->text(), QString("1"));
        QCOMPARE(w.lCentre->geometry().right() + 1, 364);
        QCOMPARE(items(w.cbCentres), (QStringList{"1", "2", "7", "10"}));
        QCOMPARE(w.cbCentres->currentText(), QString("1"));
        QVERIFY(w.btnCopy->isEnabled());
        QVERIFY(w.trOltrix->active());
        QCOMPARE(w.trOltrix->params(), std::string(db::kNoWaitSet));
        QVERIFY(TfrmMainTestAccess::ConnectDatabase(w));  // already connected: nothing changes
        QCOMPARE(w.dbOltrix->dbName(), db.connectionString);

        // Tab order: the disabled end dates are skipped.
        w.activateWindow();
        w.cbCentres->setFocus();
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            QWidget* focus = QApplication::focusWidget();
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            order << (focus ? focus->objectName() : QString("?"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"cbCentres", "eSrcDebut", "eSrcSemaines", "eDstDebut", "eDstSemaines",
                                     "btnCopy"}));

        // Enter does not press "GO".
        w.eDstSemaines->setFocus();
        QTest::keyClick(w.eDstSemaines, Qt::Key_Return);
        QVERIFY(dialogs.shown.isEmpty());
        w.close();
        QVERIFY(!w.dbOltrix->connected());
    }

    void completionIgnoresLetterCase()
    {
        FakeDialogs dialogs;
        TfrmMain w(QStringLiteral("/nonexistent"));
        w.QWidget::setVisible(true);  // shown without the start-up work
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cbCentres->setFocus();
        w.cbCentres->addItems({"Lyon", "Grenoble"});
        w.cbCentres->setEditText(QString());
        QTest::keyClicks(w.cbCentres->lineEdit(), "gr");
        QCOMPARE(w.cbCentres->currentText(), QString("Grenoble"));
        QCOMPARE(w.cbCentres->lineEdit()->selectedText(), QString("enoble"));
        w.cbCentres->setEditText(QString());
        QTest::keyClicks(w.cbCentres->lineEdit(), "42");
        QCOMPARE(w.cbCentres->currentText(), QString("42"));
        // Backspace removes the completed part, and typing completes again.
        w.cbCentres->setEditText(QString());
        QTest::keyClicks(w.cbCentres->lineEdit(), "L");
        QCOMPARE(w.cbCentres->currentText(), QString("Lyon"));
        QTest::keyClick(w.cbCentres->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(w.cbCentres->currentText(), QString("L"));
        QTest::keyClicks(w.cbCentres->lineEdit(), "y");
        QCOMPARE(w.cbCentres->currentText(), QString("Lyon"));
    }

    void preparationFailures_data()
    {
        QTest::addColumn<QString>("arrange");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("params");
        QTest::newRow("no local centre")
            << "SET GENERATOR IDGENERIQUE TO 5000000000"
            << "error: Erreur : Aucun centre local : la valeur courante du générateur IDGENERIQUE "
               "n'appartient à la plage d'aucun centre."
            << QStringList{""} << "nowait";
        QTest::newRow("procedure refused") << "DROP TABLE PLANNING" << "error: Erreur : " << QStringList{} << "wait";
    }
    void preparationFailures()
    {
        QFETCH(QString, arrange);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        QFETCH(QString, params);
        StartedWindow s("window_unprepared", {arrange.toStdString()});
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith(message), qPrintable(dialogs.shown[0]));
        QCOMPARE(w.lCentre->text(), QString());
        QVERIFY(!w.btnCopy->isEnabled());
        QCOMPARE(items(w.cbCentres), listed);
        QCOMPARE(w.cbCentres->currentText(), QString("cbCentres"));
        QVERIFY(w.trOltrix->active());
        QCOMPARE(w.trOltrix->params(), std::string(params == "wait" ? db::kWaitSet : db::kNoWaitSet));
    }

    void goCopiesCommitsAndReports()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("window_go");
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        const testsupport::DatabaseFixture& db = s.db;
        typeDate(w.eSrcDebut, "02032026");
        QCOMPARE(w.eDstDebut->text(), QString("09/03/2026"));
        bool disabledDuringReport = false;
        dialogs.onInformation = [&] { disabledDuringReport = !w.btnCopy->isEnabled(); };
        w.btnCopy->click();
        QCOMPARE(dialogs.shown, (QStringList{"confirm: Copier le planning ?", "information: Copie terminée"}));
        QVERIFY(disabledDuringReport);
        QVERIFY(w.btnCopy->isEnabled());
        QVERIFY(!w.trOltrix->active());
        QVERIFY(!w.qQuery1->prepared());

        // Seen from another connection: committed.
        testsupport::DatabaseFixture::Reader reader(db.connectionString);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999 ORDER BY PLAN_DEBUT"),
                 (testsupport::Rows{{"2026-03-09", "Accueil des stagiaires", "1"},
                                    {"2026-03-09", "Révision des procédures", "1"},
                                    {"2026-03-10", "Entretien préalable", "1"},
                                    {"2026-03-12", "Séance collective - salle B", "1"}}));
        QCOMPARE(reader.rows("SELECT CAL_TYPE, CAL_IDCTR, CAL_OUTIL FROM CONTEXT_ACTIVATION_LOG"),
                 (testsupport::Rows{{"0", "1", "OUTILS"}}));
    }

    void goWithAnotherCentreStillDeclaresTheLocalOne()
    {
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("window_other");
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        const testsupport::DatabaseFixture& db = s.db;
        w.cbCentres->setCurrentIndex(1);
        QCOMPARE(w.cbCentres->currentText(), QString("2"));
        typeDate(w.eSrcDebut, "02032026");
        typeCount(w.eSrcSemaines, 2);
        w.btnCopy->click();
        QCOMPARE(dialogs.shown.last(), QString("information: Copie terminée"));
        testsupport::DatabaseFixture::Reader reader(db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*), MIN(PLAN_CREATION_IDCTR), MAX(PLAN_CREATION_IDCTR) FROM PLANNING "
                             "WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
                 (testsupport::Rows{{"3", "1", "1"}}));
        QCOMPARE(reader.rows("SELECT CAL_IDCTR FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"1"}}));
    }

    void cancelSendsNothing()
    {
                StartedWindow s("window_cancel", {}, false);
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        const testsupport::DatabaseFixture& db = s.db;
        w.btnCopy->click();
        QCOMPARE(dialogs.shown, QStringList{"confirm: Copier le planning ?"});
        QVERIFY(w.btnCopy->isEnabled());
        QVERIFY(w.trOltrix->active());
        w.close();
        testsupport::DatabaseFixture::Reader reader(db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"0"}}));
    }

    void badCentreTextsFailThenAGoodRunCommitsEverything_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("statement") << "1; DELETE FROM PLANNING";
        QTest::newRow("quote") << "1' OR '1'='1";
    }
    void badCentreTextsFailThenAGoodRunCommitsEverything()
    {
        QFETCH(QString, centre);
        setTodayForTesting(QDate(2026, 3, 4));
        StartedWindow s("window_bad");
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        const testsupport::DatabaseFixture& db = s.db;
        typeDate(w.eSrcDebut, "02032026");
        w.cbCentres->setEditText(centre);
        w.btnCopy->click();
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY2(dialogs.shown[1].startsWith("application error [" +
                                             applicationTitleForTests() + "]: "),
                 qPrintable(dialogs.shown[1]));
        QVERIFY(w.btnCopy->isEnabled());
        QVERIFY(w.trOltrix->active());

        {
            testsupport::DatabaseFixture::Reader reader(db.connectionString);
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (testsupport::Rows{{"15"}}));
            QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"0"}}));
        }

        dialogs.shown.clear();
        w.cbCentres->setEditText("1");
        w.btnCopy->click();
        QCOMPARE(dialogs.shown.last(), QString("information: Copie terminée"));
        testsupport::DatabaseFixture::Reader reader(db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING"), (testsupport::Rows{{"19"}}));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"2"}}));
    }

    void aTypedCentreOutsideTheListIsPassedAsIs()
    {
        StartedWindow s("window_typed");
        FakeDialogs& dialogs = s.dialogs;
        TfrmMain& w = *s.window;
        w.cbCentres->setEditText("424242");
        w.btnCopy->click();
        QCOMPARE(dialogs.shown.last(), QString("information: Copie terminée"));
    }

    void closingCommitsWhatAFailedRunLeftActive()
    {
        StartedWindow s("window_close");
        TfrmMain& w = *s.window;
        w.cbCentres->setEditText("abc");
        w.btnCopy->click();
        QVERIFY(w.trOltrix->active());
        w.close();
        QVERIFY(!w.dbOltrix->connected());
        testsupport::DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT CAL_IDCTR FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"1"}}));
    }

    void aCommitThatFailsAtCloseIsDroppedSilently()
    {
        // A commit trigger refuses transactions that declared the tool's context.
        StartedWindow s("window_close_refused",
                        {"CREATE EXCEPTION E_REFUS 'Validation refusée'",
                         "CREATE TRIGGER REFUS_OUTILS ON TRANSACTION COMMIT AS BEGIN IF (RDB$GET_CONTEXT("
                         "'USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN EXCEPTION E_REFUS; END"});
        TfrmMain& w = *s.window;
        w.cbCentres->setEditText("abc");
        w.btnCopy->click();  // fails after the context call
        s.dialogs.shown.clear();
        w.close();
        QVERIFY(s.dialogs.shown.isEmpty());
        QVERIFY(!w.isVisible());
        QVERIFY(w.dbOltrix->connected());  // until the process ends
        QVERIFY(!TfrmMainTestAccess::CloseDatabase(w));
        s.window.reset();  // process end: the connection goes, its work rolled back
        testsupport::DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (testsupport::Rows{{"0"}}));
    }

private:
    static QString applicationTitleForTests()
    {
        return QStringLiteral("Mainwindow_tests");
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
