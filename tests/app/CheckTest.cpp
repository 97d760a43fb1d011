// "--check" and the other options as a site's administrator runs them: the
// same lines as the window for the same settings, exit 0 only when a copy
// can run and nothing needs fixing.
#include "tests/support/DatabaseFixture.h"
#include "duplication/JournalInstaller.h"
#include "tests/support/Planner.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/SettingsFolder.h"
#include "tests/support/SilentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include <arpa/inet.h>
#include <csignal>
#include <sys/wait.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::InstalledProgram;
using Rows = std::vector<std::vector<std::string>>;

struct CheckCase {
    const char* name;
    std::string settings;  // more lines of oltrixq7.conf
    std::filesystem::perms passwordMode;
    int exitCode;
    std::vector<std::string> said;           // each found in the output
    std::vector<std::string> arranged = {};  // in the database first, each committed
};

// A site whose database forbids new tables: the journal, and with it the
// workstations' turns, cannot be made.
const std::vector<std::string> kJournalForbidden = {
    "CREATE EXCEPTION PAS_DE_TABLE 'Création de tables interdite'",
    "CREATE TRIGGER PAS_DE_NOUVEAUTES BEFORE CREATE TABLE AS BEGIN EXCEPTION PAS_DE_TABLE; END"};

TEST(Check, SaysWhatTheWindowSaysAndExitsZeroOnlyWhenNothingIsToFix)
{
    using std::filesystem::perms;
    const perms owner = perms::owner_read | perms::owner_write;
    const CheckCase cases[] = {
        {"ready",
         "",
         owner,
         0,
         {"Connexion : authentification Srp, liaison chiffrée", "Journal des copies : absent",
          "Une copie peut être faite.\n"}},
        {"a password file its group may read", "", owner | perms::group_read, 0, {"Une copie peut être faite.\n"}},
        {"a password file anyone may read",
         "",
         owner | perms::group_read | perms::others_read,
         1,
         {"Attention : le fichier de mot de passe « {pwd} » peut être lu par tous les utilisateurs. Corrigez avec : "
          "chmod o-rwx '{pwd}'",
          "Une copie peut être faite, mais : le fichier de mot de passe « {pwd} » peut être lu par tous"}},
        {"holidays the window refuses",
         "[Duplication]\r\nJoursFeries=Alsace\r\n",
         owner,
         1,
         {"La clé JoursFeries du fichier « {conf} » vaut « Alsace » : les valeurs possibles sont metropole, "
          "alsace-moselle et aucun.",
          "Aucune copie n'est possible : paramètres invalides."}},
        {"no journal wanted",
         "[Duplication]\r\nJournal=non\r\n",
         owner,
         0,
         {"Journal des copies : désactivé (Journal=non dans oltrixq7.conf)", "Une copie peut être faite.\n"}},
        {"a database that refuses the journal",
         "",
         owner,
         1,
         {"Journal des copies : absent, et la base refuse de le créer (ci-dessous)\n    ",
          "Création de tables interdite",
          "Une copie peut être faite, mais : la base refuse de créer le journal des copies ; sans journal, les postes "
          "ne prennent pas leur tour",
          "Que la base laisse SYSDBA créer les tables PLG_DUPLICATION_…"},
         kJournalForbidden},
    };
    for (const CheckCase& c : cases) {
        DatabaseFixture db("check_cases", {.sampleData = true});
        for (const std::string& statement : c.arranged) {
            db.exec(statement);
            db.commit();
        }
        db.commit();
        InstalledProgram program(db.connectionString);
        program.addSettings(c.settings);
        std::filesystem::permissions(program.dir / "oltrixq7.pwd", c.passwordMode);
        const auto [code, output] = program.run({"--check"});
        EXPECT_EQ(code, c.exitCode) << c.name << "\n" << output;
        for (std::string line : c.said) {
            for (const auto& [mark, file] :
                 {std::pair{"{pwd}", "oltrixq7.pwd"}, std::pair{"{conf}", "oltrixq7.conf"}}) {
                for (std::size_t at; (at = line.find(mark)) != std::string::npos;)
                    line.replace(at, std::string(mark).size(), (program.dir / file).string());
            }
            EXPECT_NE(output.find(line), std::string::npos) << c.name << ": " << line << "\n" << output;
        }
        // Nothing was written: the journal is created by the window only.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'PLG_'"), "0");
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), "0");
        db.commit();
    }
}

// Each refusal a site meets at set-up, from a real server on loopback: one
// French line naming what to change, the server's own text indented below.
// The window says the same line (its fix comes from connectionFix() too).
TEST(Check, EachRefusalSaysWhatToChange)
{
    DatabaseFixture db("check_refusals", {.sampleData = true});
    db.commit();
    const int closedPort = [] {
        // A port of the loopback interface that nothing listens on.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        close(probe);
        return bound ? static_cast<int>(ntohs(address.sin_port)) : 0;
    }();
    const struct {
        const char* name;
        std::string database;
        int port;
        std::string password;
        std::string fix;
        std::string serverSays;
    } cases[] = {
        {"a password the server refuses", db.connectionString, 0, "Pas-le-bon",
         "Le mot de passe de « {pwd} » est refusé par le serveur : refaites ce fichier avec "
         "duplication-semaine-password.",
         "    Your user name and password are not defined"},
        {"an alias that names no database",
         "127.0.0.1/" + std::to_string(testsupport::portOf(db.connectionString)) + ":/nulle/part/absente.fdb", 0,
         testsupport::sandbox().password,
         "La base « /nulle/part/absente.fdb » est introuvable sur le serveur (le serveur l'a cherchée en "
         "« /nulle/part/absente.fdb ») : vérifiez la clé Alias dans « {conf} ».",
         "    I/O error during \"open\" operation"},
        {"nothing listening", db.connectionString, closedPort, testsupport::sandbox().password,
         "Aucun serveur Firebird ne répond à 127.0.0.1, port " + std::to_string(closedPort) +
             " : le serveur est-il démarré ? Sinon, vérifiez les clés IpServeur et PortDonnee dans « {conf} ».",
         "    Unable to complete network request"},
    };
    for (const auto& c : cases) {
        InstalledProgram program(c.database, c.port, c.password);
        const auto [code, output] = program.run({"--check"});
        EXPECT_EQ(code, 1) << c.name;
        std::string fix = c.fix;
        for (const auto& [mark, file] : {std::pair{"{pwd}", "oltrixq7.pwd"}, std::pair{"{conf}", "oltrixq7.conf"}}) {
            for (std::size_t at; (at = fix.find(mark)) != std::string::npos;)
                fix.replace(at, std::string(mark).size(), (program.dir / file).string());
        }
        EXPECT_NE(
            output.find("Aucune copie n'est possible : impossible de se connecter.\n" + fix + "\n" + c.serverSays),
            std::string::npos)
            << c.name << "\n"
            << output;
    }
}

// The names the client sends for the workstation and the system's user:
// accented ones connect under LANG=C as under UTF-8; those the client cannot
// carry (not UTF-8, or longer than 255 bytes) are said in French. Host names
// are set in a namespace of their own (unshare, as root).
TEST(Check, AnyWorkstationAndUserNameConnectsOrIsSaid)
{
    DatabaseFixture db("check_names", {.sampleData = true});
    db.commit();
    const std::string latin1User = "h\xe9l\xe8ne";
    const struct {
        const char* name;
        std::string lang;
        std::string user;  // empty: the real one
        std::string host;  // empty: the real one
        int exitCode;
        std::string said;
    } cases[] = {
        {"an accented user under LANG=C", "C", "hélène", "", 0, "Une copie peut être faite."},
        {"an accented user under UTF-8", "C.UTF-8", "hélène", "", 0, "Une copie peut être faite."},
        {"an accented workstation under LANG=C", "C", "", "poste-été", 0, "Une copie peut être faite."},
        {"a user of 300 bytes", "C.UTF-8", std::string(300, 'x'), "", 1,
         "Le nom de l'utilisateur du système ou celui de ce poste dépasse les 255 octets"},
        {"a Latin-1 user under UTF-8", "C.UTF-8", latin1User, "", 1,
         "Le nom de ce poste ou celui de l'utilisateur du système n'est pas en UTF-8"},
    };
    for (const auto& c : cases) {
        if (!c.host.empty() && geteuid() != 0)
            continue;  // a host name of its own needs root
        InstalledProgram program(db.connectionString);
        program.environment = {"LANG=" + c.lang, "LC_ALL=" + c.lang};
        if (!c.user.empty())
            program.environment.insert(program.environment.end(),
                                       {std::string("LD_PRELOAD=") + FAKE_USER_NAME, "FAUX_UTILISATEUR=" + c.user});
        if (!c.host.empty())
            program.wrapper = {"unshare", "-u", "sh", "-c",
                               "printf '%s' \"$NOM_DU_POSTE\" > /proc/sys/kernel/hostname && exec \"$0\" \"$@\""};
        if (!c.host.empty())
            program.environment.push_back("NOM_DU_POSTE=" + c.host);
        const auto [code, output] = program.run({"--check"});
        EXPECT_EQ(code, c.exitCode) << c.name << "\n" << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.name << "\n" << output;
    }
}

// A server that accepts the connection and never answers is said the same
// way as the window says it.
TEST(Check, ASilentServerIsSaidSo)
{
    const testsupport::SilentServer silent;
    InstalledProgram program("127.0.0.1/" + std::to_string(silent.port()) + ":Q7_Gestion");
    const auto [code, output] = program.run({"--check"});
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("Aucune copie n'est possible : impossible de se connecter."), std::string::npos) << output;
    EXPECT_NE(output.find("Le serveur n'a pas répondu en 15 secondes."), std::string::npos) << output;
}

// A server set to the legacy authentication without wire encryption is
// refused before anything is sent, unless the settings accept it; then
// --check warns.
TEST(Check, AServerOfferingLessIsRefusedUnlessTheSettingsAcceptIt)
{
    testsupport::PrivateServer legacy(true);
    const std::string database = testsupport::createDatabase(legacy.settings(), "check_legacy", {.sampleData = true});
    InstalledProgram program(database, 0, legacy.settings().password);
    auto [code, output] = program.run({"--check"});
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("Le serveur " + database +
                          " n'offre pas une connexion sûre (authentification SRP de "
                          "Firebird 3 et liaison chiffrée) : la connexion est refusée, le mot de passe n'a pas été "
                          "envoyé. Si ce serveur ne peut pas mieux faire, mettez SecuriteReduite=oui dans la section "
                          "[Serveur0] de oltrixq7.conf."),
              std::string::npos)
        << output;
    {
        std::ifstream in(program.dir / "oltrixq7.conf");
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        text.insert(text.find('\n') + 1, "SecuriteReduite=oui\r\n");
        std::ofstream(program.dir / "oltrixq7.conf") << text;
    }
    std::tie(code, output) = program.run({"--check"});
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("Connexion : authentification Legacy_Auth, liaison en clair"), std::string::npos) << output;
    EXPECT_NE(output.find("Une copie peut être faite, mais : SecuriteReduite=oui"), std::string::npos) << output;
}

// Texts the journal keeps reach the terminal as text only: an escape
// sequence or a line break in a user's or a workstation's name is shown as
// "?". With Journal=non, --historique says that new runs are not recorded.
// Least privilege from the terminal: --check as a planner names each right
// it lacks and what grants it; an administrator's --installer (its name and
// password on standard input, no file written) installs and grants them and
// says so, changes nothing the second time, and refuses a wrong password.
// The rights that only let a stop reach the tool's attachments are said as
// something to fix, not as a missing installation.
TEST(Check, APlannersRightsAreNamedThenGrantedByTheInstaller)
{
    DatabaseFixture db("check_planner", {.sampleData = true});
    db.commit();
    InstalledProgram program(db.connectionString, 0, testsupport::planner().password);
    program.addSettings("Utilisateur=" + testsupport::planner().name + "\r\n");
    const std::string user = testsupport::planner().name;
    const std::string admin = "SYSDBA\n" + testsupport::sandbox().password + "\n";
    struct Step {
        const char* option;
        std::string input;
        int exitCode;
        std::vector<std::string> said;
        std::string administratorFirst = {};   // statements an administrator runs before, ';' between
        std::vector<std::string> unsaid = {};  // each absent from the output
    } steps[] = {
        {"--check",
         "",
         1,
         {"Utilisateur : " + user + " (rôle PLG_DUPLICATION)",
          "Le rôle PLG_DUPLICATION n'est pas accordé à " + user + " — GRANT PLG_DUPLICATION TO USER \"" + user +
              "\" (ou lancez « duplication-semaine --installer »).",
          std::string("Droit manquant : EXECUTE ON PROCEDURE PLG_DUPLICATION_COPIER — GRANT EXECUTE ON PROCEDURE ") +
              "PLG_DUPLICATION_COPIER TO ROLE PLG_DUPLICATION (ou lancez « duplication-semaine --installer »).",
          std::string("Procédures de l'outil : PLG_DUPLICATION_CENTRE_LOCAL, PLG_DUPLICATION_TOUR_PRENDRE, ") +
              "PLG_DUPLICATION_ESSAI_CONTEXTE, PLG_DUPLICATION_COPIER, PLG_DUPLICATION_ANNULER absentes ou d'une "
              "autre version (un administrateur doit lancer duplication-semaine --installer)",
          "Procédure PLG_DUPLIQUER_SEMAINE : absente (un administrateur doit lancer duplication-semaine --installer)",
          "Aucune copie n'est possible : l'outil n'est pas installé dans cette base pour l'utilisateur " + user}},
        {"--installer",
         "SYSDBA\nmauvais\n",
         1,
         {"L'installation n'a pas pu se faire : le serveur refuse le nom ou le mot de passe de SYSDBA."}},
        {"--installer",
         admin,
         0,
         {"Installation dans ", "  procédure PLG_DUPLIQUER_SEMAINE installée\n",
          "  journal des copies : PLG_DUPLICATION_TOUR créé\n", "  rôle PLG_DUPLICATION créé\n",
          "  procédure PLG_DUPLICATION_COPIER installée\n",
          "  droit accordé au rôle PLG_DUPLICATION : EXECUTE ON PROCEDURE PLG_DUPLICATION_COPIER\n",
          "  droit accordé à la procédure PLG_DUPLICATION_COPIER : INSERT ON PLANNING\n",
          std::string("  droit accordé à la procédure PLG_DUPLICATION_ANNULER : UPDATE (JRN_ANNULEE_LE) ON ") +
              "PLG_DUPLICATION_JOURNAL\n",
          "  droit accordé au rôle PLG_DUPLICATION : DELETE ON MON$ATTACHMENTS\n",
          "  rôle PLG_DUPLICATION accordé à " + user + "\n", "Installation terminée.\n"}},
        {"--installer", admin, 0, {"Rien à changer : tout était déjà en place.\n"}},
        {"--check",
         "",
         0,
         {"Droits : tous ceux dont l'outil a besoin\n", "Journal des copies : présent, 0 copie enregistrée\n",
          "Contexte (CONTEXT_ACTIVATION) : acceptée pour le centre 1 (essayée, rien n'a été gardé)\n",
          "Même utilisateur : les postes qui se connectent en " + user +
              " peuvent fermer les connexions les uns des autres (le serveur laisse chaque utilisateur fermer les "
              "siennes) ; pour l'éviter, donnez à chaque poste, ou à chaque groupe de postes, son utilisateur, et "
              "accordez-leur le rôle en une fois : « duplication-semaine --installer NOM1 NOM2 … ».\n",
          "Une copie peut être faite.\n"}},
        // The site's context procedure without the rights it needs: every
        // copy would fail in it, so --check says so before a planner meets it.
        {"--check",
         "",
         1,
         {"Contexte (CONTEXT_ACTIVATION) : refusée pour le centre 1 :\n",
          "    no permission for INSERT access to TABLE CONTEXT_ACTIVATION_LOG",
          "Aucune copie n'est possible : la procédure CONTEXT_ACTIVATION de la base échoue pour le centre 1, et "
          "chaque copie commence par elle"},
         "REVOKE INSERT ON CONTEXT_ACTIVATION_LOG FROM PROCEDURE CONTEXT_ACTIVATION"},
        {"--check",
         "",
         0,
         {"Une copie peut être faite.\n"},
         "GRANT INSERT ON CONTEXT_ACTIVATION_LOG TO PROCEDURE CONTEXT_ACTIVATION"},
        // A database installed before the role could reach the tool's
        // attachments: a copy can be made, the stop's reach is said missing.
        {"--check",
         "",
         1,
         {"Attention : droits manquants : DELETE ON MON$STATEMENTS, DELETE ON MON$ATTACHMENTS — sans eux, « Arrêter » "
          "ne peut pas annuler sur le serveur une copie dont la connexion ne répond plus",
          "Droits : ceux des copies, des annulations et de l'historique, mais pas tous ceux d'« Arrêter » "
          "(ci-dessous)\n",
          "Une copie peut être faite, mais : droits manquants : "},
         "REVOKE DELETE ON MON$STATEMENTS FROM ROLE PLG_DUPLICATION;"
         "REVOKE DELETE ON MON$ATTACHMENTS FROM ROLE PLG_DUPLICATION",
         {"tous ceux dont l'outil a besoin"}},
        {"--installer", admin, 0, {"  droit accordé au rôle PLG_DUPLICATION : DELETE ON MON$STATEMENTS\n"}},
        {"--check", "", 0, {"Procédures de l'outil : en place", "Une copie peut être faite.\n"}},
        // A database an older tool installed: its role could write itself.
        {"--check",
         "",
         1,
         {"Attention : le rôle PLG_DUPLICATION a encore des droits qu'une installation plus ancienne lui a donnés "
          "pour écrire lui-même (INSERT ON PLANNING, UPDATE (JRN_ANNULEE_LE) ON PLG_DUPLICATION_JOURNAL)"},
         "GRANT INSERT ON PLANNING TO ROLE PLG_DUPLICATION;"
         "GRANT UPDATE (JRN_ANNULEE_LE) ON PLG_DUPLICATION_JOURNAL TO ROLE PLG_DUPLICATION"},
        {"--installer",
         admin,
         0,
         {"  droit retiré au rôle PLG_DUPLICATION (les procédures de l'outil écrivent à sa place) : INSERT ON "
          "PLANNING\n",
          "  droit retiré au rôle PLG_DUPLICATION (les procédures de l'outil écrivent à sa place) : UPDATE "
          "(JRN_ANNULEE_LE) ON PLG_DUPLICATION_JOURNAL\n"}},
        {"--check", "", 0, {"Une copie peut être faite.\n"}},
        {"--script-installation", "", 0, {"-- Installation de duplication-semaine", "GRANT PLG_DUPLICATION TO USER"}},
    };
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(program.dir))
            names.insert(entry.path().filename().string());
        names.erase("sortie.txt");
        names.erase("entree.txt");
        return names;
    };
    const std::set<std::string> before = files();
    for (const Step& step : steps) {
        if (!step.administratorFirst.empty()) {
            testsupport::DatabaseSession administrator(db.connectionString);
            std::stringstream statements(step.administratorFirst);
            for (std::string statement; std::getline(statements, statement, ';');)
                administrator.exec(statement);
            administrator.commit();
        }
        const auto [code, output] = program.run({step.option}, step.input);
        EXPECT_EQ(code, step.exitCode) << step.option << "\n" << output;
        for (const std::string& line : step.said)
            EXPECT_NE(output.find(line), std::string::npos) << step.option << ": " << line << "\n" << output;
        for (const std::string& line : step.unsaid)
            EXPECT_EQ(output.find(line), std::string::npos) << step.option << ": " << line << "\n" << output;
        // The password typed is never shown.
        EXPECT_EQ(output.find(testsupport::sandbox().password), std::string::npos) << step.option;
    }
    EXPECT_EQ(files(), before);
}

// A user created with a quoted name (lower case, an accent, a quote
// inside) is named in Utilisateur= between double quotes, as the server
// spells it: the installer grants it the role, and --check connects as it.
TEST(Check, AUserWithAQuotedNameIsNamedAsTheServerSpellsIt)
{
    DatabaseFixture db("check_quoted_user", {.sampleData = true});
    const std::string number = std::to_string(testsupport::processNumber());
    const std::string user = "hé\"lène_" + number;
    const std::string password = "Lettres2mots";
    db.exec("CREATE OR ALTER USER \"hé\"\"lène_" + number + "\" PASSWORD '" + password + "' USING PLUGIN Srp");
    db.commit();
    InstalledProgram program(db.connectionString, 0, password);
    program.addSettings("Utilisateur=\"hé\"\"lène_" + number + "\"\r\n");
    auto [code, output] = program.run({"--installer"}, "SYSDBA\n" + testsupport::sandbox().password + "\n");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("  rôle PLG_DUPLICATION accordé à " + user + "\n"), std::string::npos) << output;
    std::tie(code, output) = program.run({"--check"});
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Utilisateur : " + user + " (rôle PLG_DUPLICATION)"), std::string::npos) << output;
    EXPECT_NE(output.find("Une copie peut être faite.\n"), std::string::npos) << output;
    std::tie(code, output) = program.run({"--script-installation"});
    EXPECT_NE(output.find("GRANT PLG_DUPLICATION TO USER \"hé\"\"lène_" + number + "\";"), std::string::npos) << output;
}

// Sites whose workstations connect as different users (so that one
// cannot end another's attachments) grant the role to all of them in one
// installation: the names follow the option; anything else after an option
// is refused as before, with exit code 2.
TEST(Check, TheInstallationGrantsTheRoleToEveryWorkstationsUserNamed)
{
    DatabaseFixture db("check_users", {.sampleData = true});
    db.commit();
    InstalledProgram program(db.connectionString, 0, testsupport::planner().password);
    program.addSettings("Utilisateur=" + testsupport::planner().name + "\r\n");
    const std::string user = testsupport::planner().name;
    const std::string admin = "SYSDBA\n" + testsupport::sandbox().password + "\n";
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::vector<std::string> said;
    } cases[] = {
        {{"--installer", "accueil", "Bureau_2"},
         0,
         {"pour les utilisateurs " + user + ", ACCUEIL, BUREAU_2 :\n", "  rôle PLG_DUPLICATION accordé à " + user,
          "  rôle PLG_DUPLICATION accordé à ACCUEIL\n", "  rôle PLG_DUPLICATION accordé à BUREAU_2\n"}},
        {{"--installer", "Accueil"}, 0, {"Rien à changer : tout était déjà en place.\n"}},
        {{"--installer", "é"}, 2, {"« é » n'est pas un nom d'utilisateur de la base"}},
        {{"--script-installation", "ACCUEIL"},
         0,
         {"GRANT PLG_DUPLICATION TO USER \"" + user + "\";\n", "GRANT PLG_DUPLICATION TO USER \"ACCUEIL\";\n"}},
        {{"--check", "ACCUEIL"}, 2, {"Option inconnue : ACCUEIL"}},
        {{"--installer", "--check"}, 2, {"Une seule option à la fois."}},
    };
    for (const auto& c : cases) {
        const auto [code, output] = program.run(c.options, admin);
        EXPECT_EQ(code, c.exitCode) << c.options[0] << " " << c.options[1] << "\n" << output;
        for (const std::string& line : c.said)
            EXPECT_NE(output.find(line), std::string::npos) << c.options[1] << ": " << line << "\n" << output;
    }
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'PLG_DUPLICATION' AND "
                       "RDB$PRIVILEGE = 'M' AND RDB$USER IN ('ACCUEIL', 'BUREAU_2')"),
              "2");
}

TEST(History, PrintsTheJournalAsTextOnly)
{
    DatabaseFixture db("history_terminal", {.sampleData = true});
    for (const duplication::JournalObject& object : duplication::journalObjects()) {
        db.exec(object.definition);
        db.commit();
    }
    db.exec("INSERT INTO PLG_DUPLICATION_JOURNAL (JRN_ID, JRN_MOMENT, JRN_POSTE, JRN_UTILISATEUR, JRN_VERSION, "
            "JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, JRN_SEMAINES, JRN_DESTINATION_DEBUT, JRN_COPIES, "
            "JRN_GENRE, JRN_CREEES, JRN_DEJA_PRESENTES, JRN_JOURS_FERIES, JRN_TRANSACTION, JRN_BASE_CREEE_LE) "
            "SELECT 1, CURRENT_TIMESTAMP, 'poste' || ASCII_CHAR(10) || 'faux', 'mar' || ASCII_CHAR(27) || '[31mie', "
            "'1', 1, 2, DATE '2026-03-02', 1, DATE '2026-03-09', 1, 'TOUT', 0, 0, 0, 1, MON$CREATION_DATE "
            "FROM MON$DATABASE");
    // A run that made entries: said made, none of the planning read for it.
    db.exec("INSERT INTO PLG_DUPLICATION_JOURNAL (JRN_ID, JRN_MOMENT, JRN_POSTE, JRN_UTILISATEUR, JRN_VERSION, "
            "JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, JRN_SEMAINES, JRN_DESTINATION_DEBUT, JRN_COPIES, "
            "JRN_GENRE, JRN_CREEES, JRN_DEJA_PRESENTES, JRN_JOURS_FERIES, JRN_TRANSACTION, JRN_BASE_CREEE_LE) "
            "SELECT 2, CURRENT_TIMESTAMP, 'poste', 'paul', '1', 1, 2, DATE '2026-03-02', 1, DATE '2026-03-16', 1, "
            "'REMPLACER', 4, 0, 0, 1, MON$CREATION_DATE FROM MON$DATABASE");
    db.commit();
    InstalledProgram program(db.connectionString);
    auto [code, output] = program.run({"--historique"});
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_NE(output.find("mar?[31mie (poste?faux)"), std::string::npos) << output;
    EXPECT_NE(output.find("Remplacer    4        faite\n"), std::string::npos) << output;
    EXPECT_NE(output.find("« faite » : ses entrées ne sont pas relues ici"), std::string::npos) << output;
    program.addSettings("[Duplication]\r\nJournal=non\r\n");
    std::tie(code, output) = program.run({"--historique"});
    EXPECT_NE(output.find("Journal=non dans oltrixq7.conf : les nouvelles copies ne sont pas enregistrées"),
              std::string::npos)
        << output;
}

// Where the database refuses the journal, the history says so, and that
// the workstations then take no turns; nothing of the trial is kept.
TEST(History, SaysWhenTheDatabaseRefusesTheJournal)
{
    DatabaseFixture db("history_refused", {.sampleData = true});
    for (const std::string& statement : kJournalForbidden) {
        db.exec(statement);
        db.commit();
    }
    InstalledProgram program(db.connectionString);
    const auto [code, output] = program.run({"--historique"});
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Aucune copie enregistrée : la base refuse de créer le journal des copies (ci-dessous) ; "
                          "sans lui, les postes ne prennent pas leur tour.\n    "),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Création de tables interdite"), std::string::npos) << output;
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'PLG_'"), "0");
}

// "--copier" as a site's administrator or a scheduled task runs it: the
// window's question printed and nothing sent without --oui; with it the
// window's run, its result line and its journal row, the workstation said
// to be a terminal; a destination holding entries needs the kind of run
// said; run again to copy the missing ones, it makes nothing.
TEST(TerminalCopy, MakesTheWindowsRunOnlyWhenToldTo)
{
    DatabaseFixture db("terminal_copy", {.sampleData = true});
    db.commit();
    InstalledProgram program(db.connectionString);
    const std::string planning = "SELECT COUNT(*) FROM PLANNING";
    const std::string before = db.value(planning);
    db.commit();
    const std::vector<std::string> copy{"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "16/03/2026"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> options = copy;
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    const struct {
        std::vector<std::string> more;
        int exitCode;
        std::vector<std::string> said;
        std::string made;  // the planning's rows after it
    } steps[] = {
        {{},
         0,
         {"Copier le planning ?\n", "Centre 1 : 4 entrées du 02/03/2026 au 08/03/2026.\n",
          "La destination contient déjà 1 entrée du centre 1, le 16/03/2026 : « Remplacer » la marque supprimée",
          "Rien n'a été envoyé : ajoutez --oui pour faire la copie.\n"},
         before},
        {{"--oui"},
         1,
         {"La destination contient déjà des entrées : choisissez --manquantes, --tout ou --remplacer. Rien n'a été "
          "copié.\n"},
         before},
        {{"--tout", "--oui"}, 0, {"4 entrées créées.\n"}, std::to_string(std::stoi(before) + 4)},
        {{"--manquantes", "--oui"},
         0,
         {"Aucune entrée créée (4 déjà présentes, non copiées).\n"},
         std::to_string(std::stoi(before) + 4)},
    };
    for (const auto& step : steps) {
        const auto [code, output] = program.run(with(step.more));
        EXPECT_EQ(code, step.exitCode) << output;
        for (const std::string& line : step.said)
            EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
        EXPECT_EQ(db.value(planning), step.made) << output;
        db.commit();
    }
    const Rows runs = db.rows("SELECT JRN_GENRE, JRN_CREEES FROM PLG_DUPLICATION_JOURNAL ORDER BY JRN_ID");
    EXPECT_EQ(runs, (Rows{{"TOUT", "4"}, {"MANQUANTES", "0"}}));
    const std::string workstation = db.value("SELECT MIN(JRN_POSTE) FROM PLG_DUPLICATION_JOURNAL");
    EXPECT_TRUE(workstation.ends_with(" (ligne de commande)")) << workstation;
    // Its undo from the terminal, by its number in the journal: asked, then
    // made with --oui, then refused, saying why.
    const std::string first = db.value("SELECT MIN(JRN_ID) FROM PLG_DUPLICATION_JOURNAL");
    const std::string live = "SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0";
    const std::string withCopies = db.value(live);
    const std::string withoutThem = std::to_string(std::stoi(withCopies) - 4);
    db.commit();
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::string said;
        std::string made;
    } undos[] = {
        {{"--annuler", first}, 0, "Rien n'a été envoyé : ajoutez --oui pour l'annuler.\n", withCopies},
        {{"--annuler", first, "--oui"}, 0, "Copie annulée : 4 entrées supprimées.", withoutThem},
        {{"--annuler", first, "--oui"}, 1, "ne peut pas être annulée. Elle a déjà été annulée.\n", withoutThem},
        {{"--annuler", "999999"}, 1, "Aucune copie n° 999999 parmi les dernières du centre local", withoutThem},
        {{"--annuler", "douze"}, 2, "--annuler attend le numéro d'une copie de --historique", withoutThem},
    };
    for (const auto& undo : undos) {
        const auto [code, output] = program.run(undo.options);
        EXPECT_EQ(code, undo.exitCode) << output;
        EXPECT_NE(output.find(undo.said), std::string::npos) << undo.said << "\n" << output;
        EXPECT_EQ(db.value(live), undo.made) << output;
        db.commit();
    }
}

// Ctrl+C during a terminal's run stops it as "Arrêter" does: the server
// undoes it, the outcome is said, nothing stays made, exit 1. The run is
// met where a trigger holds its insert.
TEST(TerminalCopy, ASignalStopsTheRunAsArreterDoes)
{
    DatabaseFixture db("terminal_stop", {.sampleData = true});
    for (const std::string& statement : testsupport::holdInsertAt(2)) {
        db.exec(statement);
        db.commit();
    }
    const std::string before = db.value("SELECT COUNT(*) FROM PLANNING");
    db.commit();
    InstalledProgram program(db.connectionString);
    const pid_t pid = program.start(
        {"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "23/03/2026", "--tout", "--oui"}, true);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(testsupport::pollFor([&] { return testsupport::rowsInserted(db.connectionString) >= 2; },
                                     std::chrono::seconds(60)));
    kill(pid, SIGINT);
    const auto [code, output] = program.finish(pid);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("Arrêt demandé : la copie s'arrête…\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Copie arrêtée : rien n'a été copié.\n"), std::string::npos) << output;
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLANNING"), before);
}

// Two scheduled runs at once, as two workstations' would be: the second
// waits for the first's turn, then copies only what is still missing and
// says the copies were made since its question. Its question is counted
// while the first run, held by a trigger, is still uncommitted.
TEST(TerminalCopy, TwoRunsAtOnceMakeTheCopiesOnce)
{
    DatabaseFixture db("terminal_together", {.sampleData = true});
    for (const std::string& statement : testsupport::holdInsertAt(2, 1500)) {
        db.exec(statement);
        db.commit();
    }
    db.commit();
    InstalledProgram first(db.connectionString), second(db.connectionString);
    const std::vector<std::string> copy{"--copier",   "--centre",     "1",    "--du", "02/03/2026", "--vers",
                                        "23/03/2026", "--manquantes", "--oui"};
    const pid_t a = first.start(copy, true);
    ASSERT_GT(a, 0);
    EXPECT_TRUE(testsupport::pollFor([&] { return testsupport::rowsInserted(db.connectionString) >= 2; },
                                     std::chrono::seconds(60)));
    const auto [code, output] = second.run(copy);
    const auto [firstCode, firstSaid] = first.finish(a);
    EXPECT_EQ(firstCode, 0) << firstSaid;
    EXPECT_NE(firstSaid.find("4 entrées créées"), std::string::npos) << firstSaid;
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Une copie est en cours sur un autre poste : attente de son tour…"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Aucune entrée créée (4 déjà présentes, non copiées). 4 des entrées déjà présentes ont été "
                          "faites depuis la question, par une autre copie."),
              std::string::npos)
        << output;
    EXPECT_EQ(db.value("SELECT SUM(JRN_CREEES) FROM PLG_DUPLICATION_JOURNAL"), "4");
}

// No server where the settings say: the window's French line, as a
// terminal shows it (no stray carriage return), and exit 1.
TEST(TerminalCopy, NoServerIsSaidAndEndsWithOne)
{
    DatabaseFixture db("terminal_no_server", {.sampleData = true});
    db.commit();
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    InstalledProgram program(db.connectionString, ntohs(address.sin_port));
    const auto [code, output] =
        program.run({"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "16/03/2026", "--oui"});
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("Impossible de se connecter\nAucun serveur Firebird ne répond à 127.0.0.1, port "),
              std::string::npos)
        << output;
}

// What the window refuses before sending anything, and a command line that
// says no run: exit code 2, one French line, nothing sent.
TEST(TerminalCopy, ABadCommandLineIsRefused)
{
    DatabaseFixture db("terminal_refused", {.sampleData = true});
    db.commit();
    InstalledProgram program(db.connectionString);
    const struct {
        std::vector<std::string> options;
        std::string said;
    } cases[] = {
        {{"--copier", "--centre", "abc", "--du", "02/03/2026", "--vers", "16/03/2026"}, "centre"},
        {{"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "16/03/2026", "--copies", "53"},
         "L'option --copies vaut « 53 » : un nombre de 1 à 52."},
        {{"--copier", "--centre", "1", "--du", "31/02/2026", "--vers", "16/03/2026"},
         "« 31/02/2026 » n'est pas une date"},
        {{"--copier", "--centre", "1", "--du", "02/03/2026"}, "--copier demande au moins --centre, --du et --vers."},
        {{"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "semaine", "--tout", "--remplacer"},
         "Une seule des options --manquantes, --tout et --remplacer."},
        {{"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "semaine", "--vite"},
         "Option inconnue pour --copier : « --vite »."},
    };
    for (const auto& c : cases) {
        const auto [code, output] = program.run(c.options);
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.said << "\n" << output;
    }
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'PLG_'"), "0");
}

TEST(CommandLine, AnUnknownOptionIsNamed)
{
    InstalledProgram program("127.0.0.1/1:Q7_Gestion");
    const auto [code, output] = program.run({"--foo", "--check"});
    EXPECT_EQ(code, 2);
    EXPECT_EQ(output.rfind("Option inconnue : --foo\n", 0), 0u) << output;
}

}  // namespace

namespace {

// Reads what the terminal shows until `text` appears, or the helper ends.
std::string readUntil(int terminal, const std::string& text, std::string& seen)
{
    char buffer[256];
    while (seen.find(text) == std::string::npos) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0)
            break;
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

struct OnTerminal {
    std::string seen;  // all the terminal showed
    int status = -1;   // -1 when it had to be killed, still asking
};

// The helper on a terminal of its own, the password typed after each prompt
// or both lines typed ahead as soon as the first prompt shows; a helper
// still asking once the answers are in is killed, not waited for.
OnTerminal typedOnTerminal(const std::string& typed, bool typeAhead)
{
    OnTerminal out;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0)
        return out;
    if (pid == 0) {
        execl(DUPLICATION_PASSWORD_HELPER, DUPLICATION_PASSWORD_HELPER, static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string line = typed + "\n";
    readUntil(terminal, "Mot de passe SYSDBA : ", out.seen);
    if (typeAhead) {
        const std::string both = line + line;
        EXPECT_EQ(write(terminal, both.data(), both.size()), static_cast<ssize_t>(both.size()));
    } else {
        EXPECT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        readUntil(terminal, "Confirmez-le : ", out.seen);
        EXPECT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    readUntil(terminal, passwordFileLine(typed), out.seen);
    pid_t ended = 0;
    for (int i = 0; i < 100 && (ended = waitpid(pid, &out.status, WNOHANG)) == 0; ++i)
        poll(nullptr, 0, 100);
    if (ended != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        out.status = -1;
    }
    close(terminal);
    return out;
}

// The helper on a terminal asks twice, shows nothing of what is typed, loses
// nothing typed ahead, and writes the line; --help speaks French.
TEST(PasswordHelper, AsksOnATerminalWithoutShowingThePassword)
{
    for (const bool typeAhead : {false, true}) {
        const OnTerminal t = typedOnTerminal("Sé-cret 42", typeAhead);
        const char* how = typeAhead ? "typed ahead" : "typed after each prompt";
        EXPECT_TRUE(t.status != -1 && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << how << "\n" << t.seen;
        EXPECT_NE(t.seen.find("Confirmez-le : "), std::string::npos) << how << "\n" << t.seen;
        EXPECT_NE(t.seen.find(passwordFileLine("Sé-cret 42")), std::string::npos) << how << "\n" << t.seen;
        EXPECT_EQ(t.seen.find("cret 42"), std::string::npos) << how << "\n" << t.seen;
    }

    InstalledProgram program("127.0.0.1/1:Q7_Gestion");
    std::filesystem::copy_file(DUPLICATION_PASSWORD_HELPER, program.dir / "aide");
    const std::string help =
        (program.dir / "aide").string() + " --help > '" + (program.dir / "aide.txt").string() + "'";
    ASSERT_EQ(std::system(help.c_str()), 0);
    std::ifstream in(program.dir / "aide.txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.rfind("Usage : duplication-semaine-password", 0), 0u) << text;
    EXPECT_NE(text.find("sans l'afficher"), std::string::npos) << text;
}

}  // namespace
