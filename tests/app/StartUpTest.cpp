// Start-up as the user sees it, against the sandbox server: a connection
// refused before the window appears, the settings read, the preparation, and
// what a failure leaves.
#include "tests/support/StartedWindow.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Starts the main window on settings files and a database made for each case, then checks the
// state it reaches, the exact words of the boxes shown, and what the server says of its
// transactions. Three outcomes are told apart: Closed without a connection, Unprepared when the
// connection works but the preparation fails, and Ready. A method ending in _data fills a table,
// and Qt Test runs its twin once per row. Settings and database changes have to be in place, and
// committed, before the window starts. The dialogs are fakes that keep each box as text, its kind
// first, as in "error: ".
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test. From then on a QLocale built without
    // arguments is the French one, whatever the machine's own setting.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // No connection: one error box shows before any window, and the program
    // ends. A connection that failed names the server tried; settings that
    // must be fixed are said as such, naming the file (and the key), and
    // nothing is sent. "{port}" and "{alias}" stand for a sandbox
    // database's; "{conf}" and "{pwd}" for the two files.
    void noConnectionEndsBeforeTheWindowIsSeen_data()
    {
        // The angle-bracket values are markers the test body compares with; they are never written
        // to a file.
        QTest::addColumn<QByteArray>("configuration");  // empty: no file; "<folder>": a folder of that name
        QTest::addColumn<QByteArray>("passwordFile");   // empty: the sandbox's password; "<none>": no file
        QTest::addColumn<QString>("server");            // empty: for settings to fix
        QTest::addColumn<QString>("alsoSaid");
        QTest::newRow("closed port") << QByteArray("[Serveur0]\nPortDonnee=1\n") << QByteArray()
                                     << "127.0.0.1/1:Q7_Gestion"
                                     << "Aucun serveur Firebird ne répond à 127.0.0.1, port 1 : le serveur est-il "
                                        "démarré ? Sinon, vérifiez les clés IpServeur et PortDonnee dans « {conf} ».";
        // A port out of range is named with its key and file.
        for (const char* port : {"-1", "0", "65536", "99999", "99999999999999999999"})
            QTest::addRow("port %s", port) << QByteArray("[Serveur0]\nPortDonnee=") + port + "\n"
                                           << QByteArray() << QString()
                                           << QString("La clé PortDonnee du fichier « {conf} » vaut « %1 » : un port "
                                                      "va de 1 à 65535.")
                                                  .arg(port);
        // The port expected here, 3050, is the default one. The row counts on the connection
        // failing there, so the machine running the tests must not offer Q7_Gestion on that port
        // with the sandbox's password.
        QTest::newRow("no configuration file: the defaults, the folders looked in named")
            << QByteArray() << QByteArray() << "127.0.0.1/3050:Q7_Gestion"
            << "vérifiez les clés IpServeur et PortDonnee (valeurs par défaut : aucun fichier oltrixq7.conf n'a été "
               "trouvé)";
        // Byte E9 is "é" in Windows-1252, and followed by "e" it is not valid UTF-8, so the reader
        // has to fall back to the code page. The "e" is written \x65 because a hexadecimal escape
        // takes every hex digit that follows: "\xe9es" would be read as one escape, \xe9e. The "s"
        // is no hex digit and ends the second escape.
        QTest::newRow("a Windows file, in its code page")
            << QByteArray("[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=1\r\nAlias=C:\\Donn\xe9\x65s\\Q7.FDB\r\n")
            << QByteArray() << "127.0.0.1/1:C:\\Données\\Q7.FDB"
            << "";
        // The mark sits right against the section header. Getting port 1 and alias Q7, and not the
        // defaults, shows that the header was still recognised.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Serveur0]\r\nPortDonnee=1\r\nAlias=Q7\r\n")
                                         << QByteArray() << "127.0.0.1/1:Q7"
                                         << "";
        // FF FE is the little-endian byte-order mark. The loop then follows each character with a
        // zero byte, so "[" becomes 5B 00; this is correct UTF-16 because the text is plain ASCII.
        QByteArray utf16("\xFF\xFE", 2);
        for (const char c : QByteArray("[Serveur0]\r\nPortDonnee=1\r\nAlias=Q7\r\n"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("UTF-16, as Windows writes it") << utf16 << QByteArray() << "127.0.0.1/1:Q7"
                                                      << "";
        // The length is given because QByteArray would otherwise stop at the first zero byte: 11
        // bytes for the section line, 13 for the port line and 3 of binary make 27. The readable
        // start is valid, so it is the tail that has the file refused.
        QTest::newRow("not text") << QByteArray("[Serveur0]\nPortDonnee=1\n\0\0\x01", 27) << QByteArray() << ""
                                  << "Le fichier de paramètres « {conf} » ne peut pas être lu : ce n'est pas un "
                                     "fichier texte.";
        // The test body makes a folder called oltrixq7.conf: the name is found, but there is no
        // file to read.
        QTest::newRow("a folder") << QByteArray("<folder>") << QByteArray() << ""
                                  << "Le fichier de paramètres « {conf} » ne peut pas être lu : ce n'est pas un "
                                     "fichier.";
        // The real port and alias are needed here, since it is the server that must refuse the
        // password. The row therefore expects a failed connection with the server named, not
        // invalid settings.
        QTest::newRow("wrong password, never shown")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n")
            << QByteArray::fromStdString(passwordFileLine("Pas-le-bon-mot-de-passe")) << "{database}"
            << "Le mot de passe de « {pwd} » est refusé par le serveur : refaites ce fichier avec "
               "duplication-semaine-password.";
        QTest::newRow("no password file, named")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n") << QByteArray("<none>") << ""
            << "Le fichier de mot de passe « {pwd} » est absent";
        // Port, alias and password are all good, so the connection would succeed; the bad key
        // alone must stop the start, before anything is sent.
        QTest::newRow("holidays of an unknown place")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n[Duplication]\nJoursFeries=belgique\n")
            << QByteArray() << ""
            << "La clé JoursFeries du fichier « {conf} » vaut « belgique » : les valeurs possibles sont metropole, "
               "alsace-moselle et aucun.";
        // 300 characters against a limit of 255. The line itself is in the right form, so the
        // length is what gets refused, and the message speaks of the file, not of the server.
        QTest::newRow("a password too long, in French")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n")
            << QByteArray::fromStdString(passwordFileLine(std::string(300, 'x'))) << ""
            << "Le mot de passe du fichier « {pwd} » est trop long : 255 caractères au plus.";
        QTest::newRow("password file in the wrong form, named")
            << QByteArray("[Serveur0]\nPortDonnee={port}\nAlias={alias}\n") << QByteArray("c`e%qu*il#faut\r\n") << ""
            << "Le fichier de mot de passe « {pwd} » n'est pas valide";
    }
    // Each row gets its own database and its own temporary folder, so no file is left over from
    // the row before.
    void noConnectionEndsBeforeTheWindowIsSeen()
    {
        QFETCH(QByteArray, configuration);
        QFETCH(QByteArray, passwordFile);
        QFETCH(QString, server);
        QFETCH(QString, alsoSaid);
        const std::string database = createDatabase("window_noconnection", {.sampleData = true});
        QTemporaryDir dir;
        // Placeholders are filled in here because the port and alias are not known when the rows
        // are built. The file is kept to its owner, as a password file others may read brings a
        // warning box of its own. QFile closes when the lambda returns, so the content is complete
        // on disk before the window looks for it.
        const auto write = [&](const char* name, QByteArray content) {
            content.replace("{port}", QByteArray::number(portOf(database)));
            content.replace("{alias}", QByteArray::fromStdString(aliasOf(database)));
            QFile file(QDir(dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        };
        if (configuration == "<folder>")
            QVERIFY(QDir(dir.path()).mkdir("oltrixq7.conf"));
        else if (!configuration.isEmpty())
            write("oltrixq7.conf", configuration);
        if (passwordFile != "<none>")
            write("oltrixq7.pwd", passwordFile.isEmpty()
                                      ? QByteArray::fromStdString(passwordFileLine(sandbox().password))
                                      : passwordFile);
        // The expected server goes through its own replacement, as it is compared with the message
        // and never passes through write.
        server.replace("{database}", QString::fromStdString(database));

        WindowUnderTest tool(dir.path());
        // The spy is connected before start(), so a finished signal sent during the call itself is
        // counted too.
        QSignalSpy finished(&tool.window, &MainWindow::finished);
        QVERIFY(tool.start());
        // qWaitFor keeps the event loop running while it waits, which lets queued work and signals
        // go through. The count must be exactly one: a second signal before the check would make
        // the wait fail.
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, testsupport::kAsLongAsItTakes));
        QCOMPARE(tool.window.state(), MainWindow::State::Closed);
        QVERIFY(!tool.window.isVisible());
        QCOMPARE(tool.dialogs.shown.size(), 1);
        const QString& shown = tool.dialogs.shown[0];
        // Whether the row names a server decides which of the two headings is expected. The size
        // check below asks for at least two characters after the heading, so a box with a heading
        // and no explanation fails.
        const QString prefix(server.isEmpty() ? "error: Paramètres invalides\n\r"
                                              : "error: Impossible de se connecter\n\r");
        QVERIFY2(shown.startsWith(prefix) && shown.size() > prefix.size() + 1, qPrintable(shown));
        // The folder whose files were used is named, or the defaults; a
        // connection that failed names the server tried on a line of its own.
        const QString settings = configuration.isEmpty()
                                     ? "aucun fichier oltrixq7.conf dans « " + dir.path() + " » : valeurs par défaut"
                                     : dir.path();
        // The end of the text is compared, not just searched: nothing may follow the settings line
        // when nothing was sent, nor the server line when a connection was tried.
        if (server.isEmpty())
            QVERIFY2(shown.endsWith("\nParamètres : " + settings), qPrintable(shown));
        else
            QVERIFY2(shown.endsWith("\nParamètres : " + settings + "\nServeur : " + server), qPrintable(shown));
        // The messages must give full paths, so the placeholders become the files' places in this
        // row's folder, even for a file that was never written.
        alsoSaid.replace("{conf}", QDir(dir.path()).filePath("oltrixq7.conf"));
        alsoSaid.replace("{pwd}", QDir(dir.path()).filePath("oltrixq7.pwd"));
        QVERIFY2(shown.contains(alsoSaid), qPrintable(shown));
        // The server's own text, when it said one, under "Détails".
        if (!server.isEmpty())
            QVERIFY(!tool.dialogs.errorDetails[0].isEmpty());
        // Checked on every row, though one row alone uses this password: neither the password nor
        // the line that holds it in the file may appear in a box.
        QVERIFY(!shown.contains("Pas-le-bon-mot-de-passe"));
        QVERIFY(!shown.contains(QString::fromStdString(passwordFileLine("Pas-le-bon-mot-de-passe"))));
        // Asked while the window object still exists, so the connection has to be gone through the
        // program's own ending and not through the destructor.
        QCOMPARE(openTransactions(database), std::string("not connected"));
    }

    // A server set to the legacy authentication without wire encryption:
    // refused at start unless the settings accept it.
    void aServerOfferingLessIsRefusedUnlessAccepted()
    {
        // This test needs a server of its own, as the others use the shared sandbox with its usual
        // settings. The database and the settings folder below must both point to this one.
        PrivateServer legacy(true);
        const std::string database = createDatabase(legacy.settings(), "window_legacy", {.sampleData = true});
        SettingsFolder folder(aliasOf(database), portOf(database), legacy.settings().password);
        {
            // The inner block destroys the first window before the settings change, so the second
            // start shares nothing with it but the folder and the database.
            WindowUnderTest tool(folder.folder());
            QSignalSpy finished(&tool.window, &MainWindow::finished);
            QVERIFY(tool.start());
            QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, testsupport::kAsLongAsItTakes));
            QCOMPARE(tool.dialogs.shown.size(), 1);
            QVERIFY2(tool.dialogs.shown[0].startsWith("error: Impossible de se connecter\n\rLe serveur " +
                                                      QString::fromStdString(database) +
                                                      " n'offre pas une connexion sûre"),
                     qPrintable(tool.dialogs.shown[0]));
        }
        // The line is added to the same file, which makes it the one difference between the
        // refused start and the accepted one. The temporary stream closes at the end of the
        // statement, so the line is on disk before the next window reads it.
        std::ofstream(folder.path("oltrixq7.conf"), std::ios::app) << "SecuriteReduite=oui\r\n";
        WindowUnderTest tool(folder.folder());
        QVERIFY(tool.start());
        // Read without waiting: start() must come back with the preparation already done.
        QCOMPARE(tool.window.state(), MainWindow::State::Ready);
        QVERIFY(tool.dialogs.shown.isEmpty());
    }

    // A password file anyone may read: the window works, and says what to
    // fix in a warning, not an information.
    void aSettingsWarningIsAWarning()
    {
#ifdef _WIN32
        QSKIP("who may read a file is its ACL's on Windows, not its mode");
#else
        DatabaseFixture db("window_warned", {.sampleData = true});
        db.commit();
        SettingsFolder folder(aliasOf(db.connectionString), portOf(db.connectionString),
                              testsupport::sandbox().password);
        // perm_options::add keeps the owner's rights and adds reading for others. Without it the
        // mode would be replaced, and the owner could no longer read the file.
        std::filesystem::permissions(folder.path("oltrixq7.pwd"), std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::add);
        WindowUnderTest tool(folder.folder());
        QVERIFY(tool.start());
        // The warning may come after start() has returned, so it is waited for before shown[0] is
        // read.
        QVERIFY(QTest::qWaitFor([&] { return !tool.dialogs.shown.isEmpty(); }, testsupport::kAsLongAsItTakes));
        QVERIFY2(tool.dialogs.shown[0].startsWith("warning: Paramètres à corriger :\nLe fichier de mot de passe"),
                 qPrintable(tool.dialogs.shown[0]));
        // A warning does not hold up the preparation: the window is as usable as with correct
        // settings.
        QCOMPARE(tool.window.state(), MainWindow::State::Ready);
#endif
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
        // QRect::right() gives the last pixel inside, left + width - 1, so one is added to get the
        // edge itself.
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
        // The starting widget is noted first, then Tab is pressed: seven names take six moves, and
        // where the seventh press leads is not checked.
        for (int i = 0; i < 7; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // The focus may be on an unnamed inner part of a control, so the nearest named parent
            // is noted. The key below still goes to the widget that really has the focus.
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
        // Before closing, the answer was "0", connected with no transaction; now it must be "not
        // connected", which shows that closing also ends the connection.
        QCOMPARE(openTransactions(s.db.connectionString), std::string("not connected"));
    }

    void preparationFailures_data()
    {
        QTest::addColumn<QString>("arrange");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        // 5000000000 is beyond what a 32-bit integer holds (2147483647) and falls in no centre's
        // range. The list of centres then has one blank entry, which differs from the empty list
        // of the next row.
        QTest::newRow("no local centre")
            << "SET GENERATOR IDGENERIQUE TO 5000000000"
            << "error: Erreur : Aucun centre local : la valeur courante du générateur IDGENERIQUE "
               "n'appartient à la plage d'aucun centre."
            << QStringList{""};
        // Without the PLANNING table the preparation itself fails. The start of the message alone
        // is given, as what follows depends on the error met.
        QTest::newRow("procedure refused") << "DROP TABLE PLANNING"
                                           << "error: Erreur : " << QStringList{};
    }
    void preparationFailures()
    {
        QFETCH(QString, arrange);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        StartedWindow s("window_unprepared", {arrange.toStdString()});
        const WindowControls& c = s.controls;
        // start() succeeds here: unlike a refused connection, a failed preparation leaves the
        // window open and visible, in the Unprepared state.
        QVERIFY(s.started);
        QVERIFY(s.window.isVisible());
        QCOMPARE(s.window.state(), MainWindow::State::Unprepared);
        QCOMPARE(s.dialogs.shown.size(), 1);
        QVERIFY2(s.dialogs.shown[0].startsWith(message), qPrintable(s.dialogs.shown[0]));
        QCOMPARE(c.localCentre->text(), QString());
        QVERIFY(!c.copyButton->isEnabled());
        QCOMPARE(items(c.centres), listed);
        // In both rows the box shows its own object name, which is not one of its entries.
        QCOMPARE(c.centres->currentText(), QString("cbCentres"));
        // What failed was rolled back: nothing stays open.
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
    }

    // A planner's workstation (a user holding only the tool's role) sends no
    // definition of its own: whatever is missing or outdated is said, with
    // the command an administrator runs, and GO stays disabled.
    void aPlannerWorkstationNeverInstalls_data()
    {
        // False leaves the database without the tool's definitions; true installs them first, so
        // that the row's statement can spoil a single thing.
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("arrange");  // as SYSDBA, once the installation is done
        QTest::addColumn<QString>("missing");
        // The message is compared whole, so the order of the names and the plural forms count. A
        // definition added to the tool, or a right its role needs, has to be added here too.
        QTest::newRow("nothing installed")
            << false << QString()
            << "la procédure PLG_DUPLIQUER_SEMAINE manque ; le journal des copies manque (PLG_DUPLICATION_JOURNAL_NUM, "
               "PLG_DUPLICATION_JOURNAL, PLG_DUPLICATION_JOURNAL_RECENTS, PLG_DUPLICATION_JOURNAL_TRA, "
               "PLG_DUPLICATION_PLAGES, PLG_DUPLICATION_REMPLACEES, PLG_DUPLICATION_ORIGINES, "
               "PLG_DUPLICATION_ANNULATIONS, PLG_DUPLICATION_ANNULATIONS_TRA, PLG_DUPLICATION_TOUR) ; les procédures "
               "de l'outil manquent ou sont "
               "d'une autre version (PLG_DUPLICATION_CENTRE_LOCAL, PLG_DUPLICATION_TOUR_PRENDRE, "
               "PLG_DUPLICATION_ESSAI_CONTEXTE, PLG_DUPLICATION_COPIER, PLG_DUPLICATION_ANNULER) ; des droits "
               "manquent : SELECT ON CENTRE, SELECT ON PLANNING, SELECT ON PLG_DUPLICATION_JOURNAL, SELECT ON "
               "PLG_DUPLICATION_PLAGES, SELECT ON PLG_DUPLICATION_REMPLACEES, SELECT ON PLG_DUPLICATION_ORIGINES, "
               "SELECT ON PLG_DUPLICATION_ANNULATIONS, EXECUTE ON PROCEDURE "
               "PLG_DUPLICATION_CENTRE_LOCAL, EXECUTE ON PROCEDURE PLG_DUPLICATION_TOUR_PRENDRE, EXECUTE ON "
               "PROCEDURE PLG_DUPLICATION_ESSAI_CONTEXTE, EXECUTE ON PROCEDURE PLG_DUPLICATION_COPIER, EXECUTE ON "
               "PROCEDURE PLG_DUPLICATION_ANNULER";
        // The procedure exists under its name but has an empty body, so finding the name is not
        // enough to accept it.
        QTest::newRow("the procedure of another version")
            << true
            << "CREATE OR ALTER PROCEDURE PLG_DUPLIQUER_SEMAINE (SRCCENTRE INTEGER NOT NULL, SRCDEBUT DOM_DATE NOT "
               "NULL, "
               "NBSEMAINES INTEGER NOT NULL, DSTCDEBUT DOM_DATE NOT NULL, NBCOPIES INTEGER NOT NULL) AS BEGIN END"
            << "la procédure PLG_DUPLIQUER_SEMAINE n'est pas celle de cette version de l'outil";
        QTest::newRow("one of the tool's procedures of another version")
            << true << "CREATE OR ALTER PROCEDURE PLG_DUPLICATION_TOUR_PRENDRE (POSTE VARCHAR(100)) AS BEGIN END"
            << "les procédures de l'outil manquent ou sont d'une autre version (PLG_DUPLICATION_TOUR_PRENDRE)";
        // One right is gone, so the sentence turns singular, "un droit manque", where the first
        // row has "des droits manquent".
        QTest::newRow("a right taken back")
            << true << "REVOKE EXECUTE ON PROCEDURE PLG_DUPLICATION_COPIER FROM ROLE PLG_DUPLICATION"
            << "un droit manque : EXECUTE ON PROCEDURE PLG_DUPLICATION_COPIER";
        // This right belongs to the procedure, not to the planner's role, so the message adds the
        // procedure's name in brackets.
        QTest::newRow("a procedure's right taken back")
            << true << "REVOKE INSERT ON PLANNING FROM PROCEDURE PLG_DUPLICATION_COPIER"
            << "un droit manque : INSERT ON PLANNING (procédure PLG_DUPLICATION_COPIER)";
    }
    void aPlannerWorkstationNeverInstalls()
    {
        QFETCH(bool, installed);
        QFETCH(QString, arrange);
        QFETCH(QString, missing);
        DatabaseFixture db("planner_uninstalled", {.sampleData = true});
        // Every definition tried, whatever became of it.
        db.exec("CREATE TABLE DDL_TENTEES (QUOI VARCHAR(8000))");
        // The trigger below writes to this table whoever runs the definition, and a planner
        // without the right to insert would leave no trace of the attempt.
        db.exec("GRANT ALL ON DDL_TENTEES TO PUBLIC");
        db.commit();
        // The trigger fires before the definition runs and writes in a transaction of its own, so
        // the row stays even if the definition is refused or rolled back. The user's name is put
        // in front, which tells who tried when the last check fails. LEFT cuts the text to the
        // column's 8000 characters, so a long definition does not make the insert fail.
        db.exec(
            "CREATE TRIGGER DDL_TENTEES_T BEFORE ANY DDL STATEMENT AS BEGIN IN AUTONOMOUS TRANSACTION DO INSERT "
            "INTO DDL_TENTEES VALUES (LEFT(CURRENT_USER || ' ' || RDB$GET_CONTEXT('DDL_TRIGGER', 'SQL_TEXT'), 8000)); "
            "END");
        db.commit();
        // The installation comes before the row's statement, which changes or revokes something
        // that must already exist.
        if (installed)
            installForPlanner(db.connectionString);
        if (!arrange.isEmpty()) {
            db.exec(arrange.toStdString());
            db.commit();
        }
        // The installation and the row's statement have set off the trigger as well. Emptying the
        // table now leaves it to record what happens once the tool starts.
        db.exec("DELETE FROM DDL_TENTEES");
        db.commit();
        SettingsFolder folder(aliasOf(db.connectionString));
        folder.write(aliasOf(db.connectionString), sandbox().port, sandbox().password, true);
        WindowUnderTest tool(folder.folder());
        QVERIFY(tool.start());
        QCOMPARE(tool.window.state(), MainWindow::State::Unprepared);
        // The whole list is compared, so this must be the one box shown, word for word, with the
        // planner's name and the command to run.
        QCOMPARE(tool.dialogs.shown, QStringList{"error: Erreur : L'outil n'est pas installé dans cette base pour "
                                                 "l'utilisateur " +
                                                 QString::fromStdString(planner().name) + " : " + missing +
                                                 ". Un administrateur de la base doit lancer « "
                                                 "duplication-semaine --installer » (ou faire passer le script de « "
                                                 "duplication-semaine --script-installation ») ; ce poste n'installe "
                                                 "rien lui-même."});
        QVERIFY(!tool.controls.copyButton->isEnabled());
        // An empty table means that no definition was even tried, which the state of the database
        // alone could not tell from one tried and refused.
        QCOMPARE(db.rows("SELECT QUOI FROM DDL_TENTEES"), Rows{});
    }
};

// Supplies main(), with the QApplication that widgets need, and runs the private slots in order.
// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
