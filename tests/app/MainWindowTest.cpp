// The window as a whole: layout, start-up and stop, preparation, against the
// sandbox server, dialogs answered through the seam.
#include "Query.h"
#include "StartedWindow.h"
#include "Today.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

using namespace testsupport;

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
        QTest::newRow("btnUndo") << "btnUndo" << QRect(176, 280, 96, 25) << "Annuler la copie";
        QTest::newRow("btnCopy") << "btnCopy" << QRect(280, 280, 75, 25) << "GO";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        MainWindow w(QStringLiteral("/nonexistent"));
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
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            if (name == "btnUndo")
                QVERIFY(button->width() >= button->sizeHint().width());
        }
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
        MainWindow::setScreenDpiForTesting(144);
        MainWindow w(QStringLiteral("/nonexistent"));
        MainWindow::setScreenDpiForTesting(0);
        const WindowControls c(w);
        // Fonts first, by 144 / 96; then the layout by the new line height / 13.
        QCOMPARE(w.font().pixelSize(), 17);
        QCOMPARE(c.sourceTitle->font().pixelSize(), 20);
        const double scale = QFontMetrics(w.font()).height() / 13.0;
        QCOMPARE(w.layoutScale(), scale);
        QVERIFY(scale > 1.2);
        auto s = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
        QCOMPARE(c.copyButton->geometry(), QRect(s(280), s(280), s(75), s(25)));
        QCOMPARE(c.destinationEnd->geometry(), QRect(s(80), s(256), s(95), s(21)));
        QCOMPARE(w.size(), QSize(s(368), s(319)));
    }

    void windowSettingsAndInitialStates()
    {
        FakeDialogs dialogs;
        MainWindow w(QStringLiteral("/nonexistent"));
        const WindowControls c(w);
        QCOMPARE(w.windowTitle(), QString("Duplication de semaine de planning"));
        QCOMPARE(w.objectName(), QString("frmMain"));
        QCOMPARE(QFontInfo(w.font()).family(), QString("Tahoma"));  // the face really found
        QCOMPARE(w.size(), QSize(368, 319));
        QCOMPARE(c.localCentre->text(), QString());
        QVERIFY(!c.copyButton->isEnabled());
        QVERIFY(!c.copyButton->isDefault() && !c.copyButton->autoDefault());
        QVERIFY(!c.sourceEnd->isEnabled() && !c.destinationEnd->isEnabled());
        QCOMPARE(c.centres->count(), 0);
        QVERIFY(c.centres->isEditable());
        QCOMPARE(c.centres->maxVisibleItems(), 8);
        // Resizing leaves the controls where they are.
        w.resize(600, 500);
        QCOMPARE(c.copyButton->geometry(), QRect(280, 280, 75, 25));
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
        MainWindow w(dir.path());
        w.show();
        QVERIFY(w.closedAtStartUp());
        QVERIFY(!w.isVisible());
        QCOMPARE(QString::fromStdString(connectionOf(w).dbName()), connectionString);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith("error: Impossible de se connecter\n\r"), qPrintable(dialogs.shown[0]));
        QVERIFY(dialogs.shown[0].size() > QString("error: Impossible de se connecter\n\r").size());
        // The server tried closes the message, on a line of its own.
        QVERIFY2(dialogs.shown[0].endsWith("\nServeur : " + connectionString), qPrintable(dialogs.shown[0]));
        QVERIFY(!connectionOf(w).connected());
    }

    void noConfigurationFileMeansTheDefaults()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        MainWindow w(dir.path());
        w.show();
        QCOMPARE(connectionOf(w).dbName(), std::string("127.0.0.1/3050:Q7_Gestion"));
        QCOMPARE(connectionOf(w).dbParams(),
                 (std::vector<std::string>{"user_name=SYSDBA", "password=", "lc_ctype=ISO8859_1",
                                           "connect_timeout=15"}));
    }

    void aWindowsConfigurationFileIsReadInItsCodePage()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        std::ofstream(QDir(dir.path()).filePath("oltrixq7.conf").toStdString(), std::ios::binary)
            << "[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=1\r\nAlias=C:\\Donn\xe9\x65s\\Q7.FDB\r\n";
        MainWindow w(dir.path());
        w.show();
        QCOMPARE(QString::fromStdString(connectionOf(w).dbName()), QString("127.0.0.1/1:C:\\Données\\Q7.FDB"));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void wrongPasswordIsRefusedWithoutShowingIt()
    {
        FakeDialogs dialogs;
        testsupport::DatabaseFixture db("window_password", {.sampleData = true});
        const std::string wrong = "Pas-le-bon-mot-de-passe";
        ProgramDir program(aliasOf(db.connectionString), testsupport::sandbox().port, wrong);
        MainWindow w(program.dir.path());
        w.show();
        QVERIFY(w.closedAtStartUp());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].startsWith("error: Impossible de se connecter\n\r"));
        QVERIFY(!dialogs.shown[0].contains(QString::fromStdString(wrong)));
        QVERIFY(!dialogs.shown[0].contains(QString::fromStdString(db::passwordFileLine(wrong))));
    }

    void startUpPreparesTheWindow()
    {
        StartedWindow s("window_start");
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        const testsupport::DatabaseFixture& db = s.db;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join('|')));
        QCOMPARE(c.localCentre->text(), QString("1"));
        QCOMPARE(c.localCentre->geometry().right() + 1, 364);
        QCOMPARE(items(c.centres), (QStringList{"1", "2", "7", "10"}));
        QCOMPARE(c.centres->currentText(), QString("1"));
        QVERIFY(c.copyButton->isEnabled());
        QVERIFY(!c.undoButton->isEnabled());
        // The start-up work is committed at once: the window waits holding
        // no transaction.
        QVERIFY(!transactionOf(w).active());
        QCOMPARE(openTransactions(w, db.connectionString), std::string("0"));
        QCOMPARE(connectionOf(w).dbName(), db.connectionString);

        // Tab order: the disabled end dates are skipped.
        w.activateWindow();
        c.centres->setFocus();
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
        c.copyCount->setFocus();
        QTest::keyClick(c.copyCount, Qt::Key_Return);
        QVERIFY(dialogs.shown.isEmpty());
        w.close();
        QVERIFY(!connectionOf(w).connected());
    }

    void centredOnItsOuterFrame()
    {
        StartedWindow s("window_centred");
        MainWindow& w = *s.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect frame = w.frameGeometry();
        QVERIFY2(frame.size() != w.size(), "the platform gives the window a frame");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    }

    void completionIgnoresLetterCase()
    {
        FakeDialogs dialogs;
        MainWindow w(QStringLiteral("/nonexistent"));
        const WindowControls c(w);
        w.QWidget::setVisible(true);  // shown without the start-up work
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QComboBox* box = c.centres;
        box->setFocus();
        box->addItems({"Lyon", "Grenoble"});
        box->setEditText(QString());
        QTest::keyClicks(box->lineEdit(), "gr");
        QCOMPARE(box->currentText(), QString("Grenoble"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("enoble"));
        box->setEditText(QString());
        QTest::keyClicks(box->lineEdit(), "42");
        QCOMPARE(box->currentText(), QString("42"));
        // Backspace removes the completed part, and typing completes again.
        box->setEditText(QString());
        QTest::keyClicks(box->lineEdit(), "L");
        QCOMPARE(box->currentText(), QString("Lyon"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString("L"));
        QTest::keyClicks(box->lineEdit(), "y");
        QCOMPARE(box->currentText(), QString("Lyon"));
    }

    // Each step: "type:<text>", "selectAll" or "backspace"; then the text shown
    // and its selected part.
    void completionDependsOnlyOnTheKeystroke_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        QTest::newRow("12, all, 1") << QStringList{"type:12", "selectAll", "type:1"} << "10" << "0";
        QTest::newRow("2, all, 2") << QStringList{"type:2", "selectAll", "type:2"} << "20" << "0";
        QTest::newRow("12 completes to itself") << QStringList{"type:12"} << "12" << "";
        QTest::newRow("backspace after a completion") << QStringList{"type:1", "backspace"} << "1" << "";
        QTest::newRow("backspace, then typing") << QStringList{"type:12", "backspace", "type:2"} << "12" << "";
        QTest::newRow("no item") << QStringList{"type:3"} << "3" << "";
    }
    void completionDependsOnlyOnTheKeystroke()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        FakeDialogs dialogs;
        MainWindow w(QStringLiteral("/nonexistent"));
        QComboBox* box = WindowControls(w).centres;
        box->addItems({"10", "12", "20"});
        box->setEditText(QString());
        for (const QString& step : steps) {
            if (step == "selectAll")
                box->lineEdit()->selectAll();
            else if (step == "backspace")
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            else
                QTest::keyClicks(box->lineEdit(), step.section(':', 1));
        }
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(box->lineEdit()->selectedText(), selected);
    }

    void preparationFailures_data()
    {
        QTest::addColumn<QString>("arrange");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no local centre")
            << "SET GENERATOR IDGENERIQUE TO 5000000000"
            << "error: Erreur : Aucun centre local : la valeur courante du générateur IDGENERIQUE "
               "n'appartient à la plage d'aucun centre."
            << QStringList{""};
        QTest::newRow("procedure refused") << "DROP TABLE PLANNING" << "error: Erreur : " << QStringList{};
    }
    void preparationFailures()
    {
        QFETCH(QString, arrange);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        StartedWindow s("window_unprepared", {arrange.toStdString()});
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = *s.window;
        const WindowControls& c = *s.controls;
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith(message), qPrintable(dialogs.shown[0]));
        QCOMPARE(c.localCentre->text(), QString());
        QVERIFY(!c.copyButton->isEnabled());
        QCOMPARE(items(c.centres), listed);
        QCOMPARE(c.centres->currentText(), QString("cbCentres"));
        // What failed was rolled back: nothing stays open.
        QVERIFY(!transactionOf(w).active());
        QCOMPARE(openTransactions(w, s.db.connectionString), std::string("0"));
    }

    // The connection error shows the server it tried, whatever became of the
    // configuration file; a byte-order mark at its start is skipped.
    void theConnectionErrorNamesTheServerTried_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("server");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Serveur0]\r\nPortDonnee=1\r\nAlias=Q7\r\n")
                                         << "127.0.0.1/1:Q7";
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE[\0S\0", 6) << "127.0.0.1/3050:Q7_Gestion";
    }
    void theConnectionErrorNamesTheServerTried()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, server);
        FakeDialogs dialogs;
        QTemporaryDir dir;
        QFile conf(QDir(dir.path()).filePath("oltrixq7.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(file);
        conf.close();
        MainWindow w(dir.path());
        w.show();
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].endsWith("\nServeur : " + server), qPrintable(dialogs.shown[0]));
    }

    // A password file that is not in its form says so, naming the file.
    void aPasswordFileInTheWrongFormIsNamed()
    {
        FakeDialogs dialogs;
        testsupport::DatabaseFixture db("window_pwdform", {.sampleData = true});
        ProgramDir program(aliasOf(db.connectionString), portOf(db.connectionString));
        std::ofstream(program.path("oltrixq7.pwd"), std::ios::trunc) << "c`e%qu*il#faut\r\n";
        MainWindow w(program.dir.path());
        w.show();
        QVERIFY(w.closedAtStartUp());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].contains(QString::fromStdString(program.path("oltrixq7.pwd"))),
                 qPrintable(dialogs.shown[0]));
        QVERIFY(dialogs.shown[0].contains("base64"));
    }

private:
    static QString applicationTitleForTests()
    {
        return QStringLiteral("Mainwindow_tests");
    }
};

// The offscreen platform gives windows a frame only when its configuration
// asks for one: the window must be centred on its outer frame.
int main(int argc, char** argv)
{
    QTemporaryDir platformDir;
    const QString configuration = platformDir.filePath("offscreen.json");
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"windowFrameMargins": true,
                   "screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, "height": 768,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configuration).toLocal8Bit());
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
