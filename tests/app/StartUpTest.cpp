// Start-up as the user sees it, against the sandbox server: a connection
// refused before the window appears, the settings read, the preparation, and
// what a failure leaves.
#include "StartedWindow.h"
#include "Today.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

using namespace testsupport;

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanup() { setTodayForTesting(QDate()); }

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
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
