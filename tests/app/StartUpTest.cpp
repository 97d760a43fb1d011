// Start-up as the user sees it, against the sandbox server: a connection
// refused before the window appears, the settings read, the preparation, and
// what a failure leaves.
#include "StartedWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // No connection: one error box, which names the server tried, shows
    // before any window, and the program ends. "{port}" and "{alias}" stand
    // for a sandbox database's.
    void noConnectionEndsBeforeTheWindowIsSeen_data()
    {
        QTest::addColumn<QByteArray>("configuration");  // empty: no file
        QTest::addColumn<QByteArray>("passwordFile");   // empty: the sandbox's password
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("alsoSaid");
        QTest::newRow("closed port") << QByteArray("[Serveur0]\nPortDonnee=1\n") << QByteArray()
                                     << "127.0.0.1/1:Q7_Gestion" << "";
        // A port out of range is named with its key and file; nothing is sent.
        for (const char* port : {"-1", "0", "65536", "99999"})
            QTest::addRow("port %s", port) << QByteArray("[Serveur0]\nPortDonnee=") + port + "\n" << QByteArray()
                                           << QString("127.0.0.1/%1:Q7_Gestion").arg(port)
                                           << QString("La clé PortDonnee du fichier « {conf} » vaut %1 : un port va "
                                                      "de 1 à 65535.").arg(port);
        QTest::newRow("no configuration file: the defaults") << QByteArray() << QByteArray()
                                                             << "127.0.0.1/3050:Q7_Gestion" << "";
        QTest::newRow("a Windows file, in its code page")
            << QByteArray("[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=1\r\nAlias=C:\\Donn\xe9\x65s\\Q7.FDB\r\n")
            << QByteArray() << "127.0.0.1/1:C:\\Données\\Q7.FDB" << "";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Serveur0]\r\nPortDonnee=1\r\nAlias=Q7\r\n")
                                         << QByteArray() << "127.0.0.1/1:Q7" << "";
        QTest::newRow("UTF-16: unusable, the defaults") << QByteArray("\xFF\xFE[\0S\0", 6) << QByteArray()
                                                         << "127.0.0.1/3050:Q7_Gestion" << "";
        QTest::newRow("wrong password, never shown")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n")
            << QByteArray::fromStdString(passwordFileLine("Pas-le-bon-mot-de-passe")) << "" << "";
        QTest::newRow("holidays of an unknown place")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n[Duplication]\nJoursFeries=belgique\n")
            << QByteArray() << ""
            << "La clé JoursFeries du fichier « {conf} » vaut « belgique » : les valeurs possibles sont metropole, "
               "alsace-moselle et aucun.";
        QTest::newRow("a password too long, in French")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n")
            << QByteArray::fromStdString(passwordFileLine(std::string(300, 'x'))) << ""
            << "Le mot de passe du fichier « {pwd} » est trop long : 255 caractères au plus.";
        QTest::newRow("password file in the wrong form, named")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n") << QByteArray("c`e%qu*il#faut\r\n")
            << "" << "base64";
    }
    void noConnectionEndsBeforeTheWindowIsSeen()
    {
        QFETCH(QByteArray, configuration);
        QFETCH(QByteArray, passwordFile);
        QFETCH(QString, server);
        QFETCH(QString, alsoSaid);
        const std::string database = createDatabase("window_noconnection", {.sampleData = true});
        QTemporaryDir dir;
        const auto write = [&](const char* name, QByteArray content) {
            content.replace("{port}", QByteArray::number(portOf(database)));
            content.replace("{alias}", QByteArray::fromStdString(aliasOf(database)));
            QFile file(QDir(dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        if (!configuration.isEmpty())
            write("oltrixq7.conf", configuration);
        write("oltrixq7.pwd", passwordFile.isEmpty() ? QByteArray::fromStdString(passwordFileLine(sandbox().password))
                                                     : passwordFile);
        if (server.isEmpty())
            server = QString::fromStdString(database);

        WindowUnderTest tool(dir.path());
        QSignalSpy finished(&tool.window, &MainWindow::finished);
        QVERIFY(tool.start());
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, 30000));
        QCOMPARE(tool.window.state(), MainWindow::State::Closed);
        QVERIFY(!tool.window.isVisible());
        QCOMPARE(tool.dialogs.shown.size(), 1);
        const QString& shown = tool.dialogs.shown[0];
        const QString prefix("error: Impossible de se connecter\n\r");
        QVERIFY2(shown.startsWith(prefix) && shown.size() > prefix.size() + 1, qPrintable(shown));
        // The server tried closes the message, on a line of its own.
        QVERIFY2(shown.endsWith("\nServeur : " + server), qPrintable(shown));
        alsoSaid.replace("{conf}", QDir(dir.path()).filePath("oltrixq7.conf"));
        alsoSaid.replace("{pwd}", QDir(dir.path()).filePath("oltrixq7.pwd"));
        QVERIFY2(shown.contains(alsoSaid), qPrintable(shown));
        // The folder whose files were used is named, or the defaults.
        const QString settings = configuration.isEmpty() ? QString("valeurs par défaut") : dir.path();
        QVERIFY2(shown.contains("\nParamètres : " + settings + "\nServeur : "), qPrintable(shown));
        if (alsoSaid == "base64")
            QVERIFY2(shown.contains(QDir(dir.path()).filePath("oltrixq7.pwd")), qPrintable(shown));
        QVERIFY(!shown.contains("Pas-le-bon-mot-de-passe"));
        QVERIFY(!shown.contains(QString::fromStdString(passwordFileLine("Pas-le-bon-mot-de-passe"))));
        QCOMPARE(openTransactions(database), std::string("not connected"));
    }

    void startUpPreparesTheWindow()
    {
        StartedWindow s("window_start");
        FakeDialogs& dialogs = s.dialogs;
        MainWindow& w = s.window;
        const WindowControls& c = s.controls;
        QVERIFY(s.started);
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
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));

        // Tab order: the disabled end dates are skipped.
        w.activateWindow();
        c.centres->setFocus();
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            QWidget* focus = QApplication::focusWidget();
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            order << (focus ? focus->objectName() : QString("?"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"cbCentres", "eSrcDebut", "eSrcSemaines", "eDstDebut", "eDstSemaines",
                                     "btnHistorique", "btnCopy"}));

        // Enter does not press "GO".
        c.copyCount->setFocus();
        QTest::keyClick(c.copyCount, Qt::Key_Return);
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(s.close());
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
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
        const WindowControls& c = s.controls;
        QVERIFY(s.started);
        QVERIFY(s.window.isVisible());
        QCOMPARE(s.window.state(), MainWindow::State::Unprepared);
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.dialogs.shown[0].startsWith(message), qPrintable(s.dialogs.shown[0]));
        QCOMPARE(c.localCentre->text(), QString());
        QVERIFY(!c.copyButton->isEnabled());
        QCOMPARE(items(c.centres), listed);
        QCOMPARE(c.centres->currentText(), QString("cbCentres"));
        // What failed was rolled back: nothing stays open.
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
