// The settings files as the window and the terminal read them: never
// replaced by the defaults when they exist but cannot be used, each problem
// one French line naming the file.
#include "engine/settings/ConnectionSettings.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/SiteSettings.h"
#include "engine/texts/SettingsTexts.h"
#include "platform/PrivateFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Writes settings and password files into temporary folders, has readSiteSettings read them, and
// compares the errors, warnings and server it gives with the French lines expected. Most tests
// walk a table, and a loop builds the files afresh for each row that needs them, so no row leans
// on the one before. Expected texts carry marks such as {conf}, replaced by real paths once the
// folder is known. Further tests check the spelling of database users, the group that may read a
// password file, and the order of folders drawn from the environment. Folder names include the
// process number, which keeps concurrent runs apart.
struct Case {
    const char* name;
    std::optional<std::string> configuration;  // none: no file; "<folder>": a folder of that name
    std::optional<std::string> password;       // none: no file
    fs::perms configurationMode = fs::perms::owner_read | fs::perms::owner_write;
    fs::perms passwordMode = fs::perms::owner_read | fs::perms::owner_write;
    std::string error;    // the one error said, "{conf}" and "{pwd}" standing for the files; empty: none
    std::string warning;  // the one warning said; empty: none
    // The server expected when the settings give none. It is compared only for a row without an
    // expected error, so an error row may leave it as it is.
    std::string server = "127.0.0.1/3050:Q7_Gestion";
};

// Gives ASCII text as little-endian UTF-16: the mark FF FE, then each byte followed by a zero
// byte, so "[" becomes 5B 00. A character of several UTF-8 bytes would come out as several wrong
// ones, so pass ASCII only.
std::string utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    // The braces make a string of these two characters, the zero included; parentheses would mean
    // c copies of a zero byte.
    for (const char c : text)
        out += std::string{c, '\0'};
    return out;
}

// A database user's name as the settings and the command line write it:
// the name the server has, and what the client sends for it (the server
// reads a name between quotes as written, any other in upper case).
TEST(DatabaseUser, IsNamedAsTheServerSpellsIt)
{
    // Quotes within a quoted name are doubled: "a""b" names a"b, and is sent doubled again.
    // "PLANIF" is sent bare, since upper-casing leaves it the same. The length is counted in
    // bytes: 30 x's and an é are 31 characters but 32 bytes, hence refused. The last row holds E9
    // bytes alone, which are not valid UTF-8.
    const struct {
        std::string value;
        std::optional<std::string> user;  // none: refused
        std::string sent;
    } cases[] = {
        {"", "SYSDBA", "SYSDBA"},
        {"planif", "PLANIF", "PLANIF"},
        {"Bureau_2$", "BUREAU_2$", "BUREAU_2$"},
        {"\"Hélène\"", "Hélène", "\"Hélène\""},
        {"\"marie\"", "marie", "\"marie\""},
        {"\"PLANIF\"", "PLANIF", "PLANIF"},
        {"\"accueil du soir\"", "accueil du soir", "\"accueil du soir\""},
        {"\"a\"\"b\"", "a\"b", "\"a\"\"b\""},
        {std::string("\"") + std::string(31, 'x') + "\"", std::string(31, 'x'), "\"" + std::string(31, 'x') + "\""},
        // 32 bytes: the server's limit is 31.
        {std::string("\"") + std::string(30, 'x') + "é\"", std::nullopt, ""},
        {"Hélène", std::nullopt, ""},
        {"2planif", std::nullopt, ""},
        {"pla nif", std::nullopt, ""},
        {"pla\"nif", std::nullopt, ""},
        {"\"\"", std::nullopt, ""},
        {"\"a\"b\"", std::nullopt, ""},
        {"\"marie", std::nullopt, ""},
        {"\"marie \"", std::nullopt, ""},
        {"\"ma\trie\"", std::nullopt, ""},
        {"\"\xE9t\xE9\"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> user = databaseUserNamed(c.value);
        EXPECT_EQ(user, c.user) << c.value;
        // A refused value has no name to send, so the sent column of those rows is not looked at.
        if (user) {
            EXPECT_EQ(userAsSent(*user), c.sent) << c.value;
        }
    }
}

TEST(SiteSettings, EachProblemIsOneLineNamingTheFile)
{
    // A well-formed line, so that rows about the configuration have no password error mixed in.
    const std::string line = passwordFileLine("secret");
#ifndef _WIN32
    // Modes 0640 and 0644: the first must pass without a word, the second must bring the warning
    // with its chmod command.
    const fs::perms groupToo = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms everyone = groupToo | fs::perms::others_read;
#endif
    // Address, port and alias all differ from the defaults, so falling back on them would show in
    // the server string. The lines end in CR LF, which the reader has to accept.
    const std::string keys = "[Serveur0]\r\nIpServeur=10.0.0.5\r\nPortDonnee=3051\r\nAlias=Q7\r\n";
    // Zero bytes are refused in the binary row but accepted in the UTF-16 one, which starts with
    // its mark. A port of "abc" is only a warning and 3050 is used, while 99999999999 is a number
    // out of range and an error. Expected errors may stop before the end of the real line, as only
    // its beginning is compared.
    std::vector<Case> cases = {
        {"plain", keys, line, {}, {}, "", "", "10.0.0.5/3051:Q7"},
        {"UTF-16 with its byte-order mark", utf16(keys), line, {}, {}, "", "", "10.0.0.5/3051:Q7"},
        {"binary",
         "[Serveur0]\n" + std::string(4, '\0'),
         line,
         {},
         {},
         "Le fichier de paramètres « {conf} » ne peut pas être lu : ce n'est pas un fichier texte.",
         ""},
        {"a folder",
         "<folder>",
         line,
         {},
         {},
         "Le fichier de paramètres « {conf} » ne peut pas être lu : ce n'est pas un fichier.",
         ""},
        {"no settings: the defaults", std::nullopt, line, {}, {}, "", ""},
        // A new site: where its settings go, said in place of a missing
        // password file in the program's folder.
        {"no settings and no password",
         std::nullopt,
         std::nullopt,
         {},
         {},
         "Aucun fichier oltrixq7.conf ni oltrixq7.pwd n'a été trouvé (cherchés dans « {dir} »). Pour tous les "
         "utilisateurs de ce poste, créez « {conf} »",
         ""},
        {"password with a UTF-8 byte-order mark",
         keys,
         "\xEF\xBB\xBF" + line + "\r\n",
         {},
         {},
         "",
         "",
         "10.0.0.5/3051:Q7"},
        {"no password file",
         keys,
         std::nullopt,
         {},
         {},
         "Le fichier de mot de passe « {pwd} » est absent",
         "",
         "10.0.0.5/3051:Q7"},
        {"an empty password file",
         keys,
         "\r\n",
         {},
         {},
         "Le fichier de mot de passe « {pwd} » est vide",
         "",
         "10.0.0.5/3051:Q7"},
#ifndef _WIN32
        {"a password file its group may read", keys, line, {}, groupToo, "", "", "10.0.0.5/3051:Q7"},
        {"a password file anyone may read",
         keys,
         line,
         {},
         everyone,
         "",
         "Le fichier de mot de passe « {pwd} » peut être lu par tous les utilisateurs. Corrigez avec : chmod o-rwx "
         "'{pwd}'",
         "10.0.0.5/3051:Q7"},
#endif
        {"a port that is not a number",
         "[Serveur0]\nPortDonnee=abc\n",
         line,
         {},
         {},
         "",
         "La clé PortDonnee du fichier « {conf} » vaut « abc », qui n'est pas un nombre : le port 3050 est utilisé."},
        {"a port no integer holds",
         "[Serveur0]\nPortDonnee=99999999999\n",
         line,
         {},
         {},
         "La clé PortDonnee du fichier « {conf} » vaut « 99999999999 » : un port va de 1 à 65535.",
         ""},
        {"an unknown journal setting",
         "[Duplication]\nJournal=peut-être\n",
         line,
         {},
         {},
         "La clé Journal du fichier « {conf} » vaut « peut-être » : les valeurs possibles sont oui et non.",
         ""},
        {"an unknown security setting",
         "[Serveur0]\nSecuriteReduite=1\n",
         line,
         {},
         {},
         "La clé SecuriteReduite du fichier « {conf} » vaut « 1 » : les valeurs possibles sont oui et non.",
         ""},
    };
#ifndef _WIN32
    // Root reads whatever the permissions say.
    if (geteuid() != 0)
        cases.push_back({"settings the user may not read",
                         keys,
                         line,
                         fs::perms::none,
                         {},
                         "Le fichier de paramètres « {conf} » ne peut pas être lu : accès refusé.",
                         ""});
#endif

    const fs::path dir = fs::temp_directory_path() / ("site_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // A row without a file must really find none, so whatever the previous row wrote goes
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path conf = dir / "oltrixq7.conf", pwd = dir / "oltrixq7.pwd";
        // An empty optional equals no text, so a row without settings fails both tests and nothing
        // is created.
        if (c.configuration == "<folder>") {
            fs::create_directories(conf);
        } else if (c.configuration) {
            // Binary mode keeps the line ends and zero bytes as the row gives them. The temporary
            // stream is closed at the end of the statement, so the content is on file before the
            // mode changes and the reading starts.
            std::ofstream(conf, std::ios::binary) << *c.configuration;
#ifndef _WIN32
            // Set after writing: a mode without owner access would keep the stream from opening
            // the file.
            fs::permissions(conf, c.configurationMode);
#endif
        }
        if (c.password) {
#ifdef _WIN32
            // For its owner alone, as the helper makes it: the modes above
            // are POSIX's.
            platform::writePrivateFile(pwd.string(), *c.password, "");
#else
            std::ofstream(pwd, std::ios::binary) << *c.password;
            // Set outright, since the mode of a new file otherwise depends on the umask of whoever
            // runs the test.
            fs::permissions(pwd, c.passwordMode);
#endif
        }
        // Only this folder is searched, so no settings installed on the machine can answer in its
        // place.
        const SiteSettings site = readSiteSettings({dir.string()});
        const auto named = [&](std::string text) {
            for (const auto& [mark, path] : {std::pair{"{conf}", conf.string()}, std::pair{"{pwd}", pwd.string()},
                                             std::pair{"{dir}", dir.string()}}) {
                // Replaces every occurrence, as the warning about a file open to all names {pwd}
                // twice. The search restarts from the beginning each time, so it ends only because
                // the paths do not contain the marks themselves.
                for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                    text.replace(at, std::string(mark).size(), path);
            }
            return text;
        };
        if (c.error.empty()) {
            EXPECT_EQ(site.errors, std::vector<std::string>{}) << c.name;
        } else {
            // Stops the test here when the count is wrong, before errors[0] is read from a list
            // that may be empty.
            ASSERT_EQ(site.errors.size(), 1u) << c.name;
            // rfind from position 0 gives 0 only if the line starts with the expected text.
            EXPECT_EQ(site.errors[0].rfind(named(c.error), 0), 0u) << c.name << ": " << site.errors[0];
        }
        // Unlike the errors, warnings are compared whole and as a full list, so an unexpected one
        // fails the row too.
        EXPECT_EQ(site.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector{named(c.warning)})
            << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(site.connection.server.connectionString(), c.server) << c.name;
        }
#ifndef _WIN32
        std::error_code absent;
        // Gives the owner access again after a row that took it away. With the error code, a row
        // that made no settings file does not throw here.
        fs::permissions(conf, fs::perms::owner_all, fs::perm_options::add, absent);
#endif
    }
    fs::remove_all(dir);
}

#ifndef _WIN32
// A password file shared with a group: that group is the one a user refused
// is told to join; a file of its owner alone names none.
TEST(SiteSettings, APasswordFileNamesTheGroupThatMayReadIt)
{
    const fs::path file = fs::temp_directory_path() / ("group_" + std::to_string(getpid()));
    std::ofstream(file) << "x\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The group is read from the file itself, because a new file may take its folder's group
    // rather than that of the process.
    const struct group* owner = ::getgrgid(info.st_gid);
    ASSERT_TRUE(owner);
    EXPECT_EQ(platform::readerGroupOf(file.string()), owner->gr_name);
    // The file still belongs to the same group; only the right to read is gone, and that alone
    // must empty the answer.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(platform::readerGroupOf(file.string()), "");
    fs::remove(file);
    // Checks the wording only: the path, group and command are plain arguments, and none has to
    // exist.
    EXPECT_EQ(SettingsTexts::passwordOfAGroup("/etc/xdg/duplication-semaine/oltrixq7.pwd", "planif",
                                              "sudo adduser marie planif"),
              "Le fichier de mot de passe « /etc/xdg/duplication-semaine/oltrixq7.pwd » ne peut pas être lu : accès "
              "refusé. Seuls son propriétaire et le groupe « planif » peuvent le lire : demandez à faire partie de ce "
              "groupe (sudo adduser marie planif), puis ouvrez une nouvelle session.");
}

// Symbolic links, as POSIX makes them.
// Settings that exist are never passed over for the next folder's: a link
// that leads nowhere (dangling, a loop) or a file far larger than any such
// file is refused, naming it, and read no further.
TEST(SiteSettings, SettingsThatExistAreNeverPassedOver)
{
    const fs::path base = fs::temp_directory_path() / ("site_links_" + std::to_string(getpid()));
    const fs::path first = base / "program", next = base / "system";
    const std::string line = passwordFileLine("secret");
    const struct {
        const char* name;
        // Puts the faulty file in the first folder. A std::function is needed because the last
        // row's lambda captures line.
        std::function<void(const fs::path& conf, const fs::path& pwd)> make;
        std::string error;
    } cases[] = {
        {"a dangling link",
         [](const fs::path& conf, const fs::path&) { fs::create_symlink(conf.string() + ".absent", conf); },
         "Le fichier de paramètres « {conf} » ne peut pas être lu : c'est un lien symbolique qui ne mène à aucun "
         "fichier."},
        {"a link loop", [](const fs::path& conf, const fs::path&) { fs::create_symlink(conf, conf); },
         "Le fichier de paramètres « {conf} » ne peut pas être lu : c'est un lien symbolique qui ne mène à aucun "
         "fichier."},
        {"settings of 1 MiB and more",
         [](const fs::path& conf, const fs::path&) {
             // 11 bytes of header, 1,048,576 semicolons and a line end make 1,048,588 bytes, just
             // over 1 MiB.
             std::ofstream(conf) << "[Serveur0]\n" << std::string(std::size_t{1024} * 1024, ';') << "\n";
         },
         "Le fichier de paramètres « {conf} » ne peut pas être lu : sa taille dépasse de loin celle d'un tel "
         "fichier."},
        {"a password file of more than 4 KiB",
         [&](const fs::path& conf, const fs::path& pwd) {
             // The settings must exist here, as a password file alone does not make a folder the
             // chosen one.
             std::ofstream(conf) << "[Serveur0]\n";
             // The first line is a valid password, so nothing but the size can be the reason for
             // refusing the file.
             std::ofstream(pwd) << line << "\n" << std::string(4096, 'x') << "\n";
         },
         "Le fichier de mot de passe « {pwd} » ne peut pas être lu : sa taille dépasse de loin celle d'un tel "
         "fichier."},
    };
    for (const auto& c : cases) {
        fs::remove_all(base);
        fs::create_directories(first);
        fs::create_directories(next);
        std::ofstream(next / "oltrixq7.conf") << "[Serveur0]\nIpServeur=10.9.9.9\nAlias=Autre\n";
        std::ofstream(next / "oltrixq7.pwd") << line << "\n";
        const fs::path conf = first / "oltrixq7.conf", pwd = first / "oltrixq7.pwd";
        std::ofstream(pwd) << line << "\n";
        fs::permissions(pwd, fs::perms::owner_read | fs::perms::owner_write);
        // Runs after the good password file is written, so that the last row can overwrite it.
        c.make(conf, pwd);
        const SiteSettings site = readSiteSettings({first.string(), next.string()});
        EXPECT_EQ(site.described(), first.string()) << c.name;
        std::string error = c.error;
        for (const auto& [mark, path] : {std::pair{"{conf}", conf.string()}, std::pair{"{pwd}", pwd.string()}}) {
            // One replacement is enough, as each of these texts holds its mark once.
            if (const auto at = error.find(mark); at != std::string::npos)
                error.replace(at, std::string(mark).size(), path);
        }
        // The whole line is compared here, not just its beginning, and it must be the only error.
        EXPECT_EQ(site.errors, std::vector<std::string>{error}) << c.name;
    }
    fs::remove_all(base);
}
#endif

#ifndef _WIN32
// The expected order is the program's folder, the user's, then the system's, with relative paths
// dropped at both levels.
TEST(SiteSettings, ARelativeConfigurationHomeIsIgnored)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the text getenv points to may change with the setenv calls below.
    const std::string before = saved ? saved : "";
    setenv("HOME", "/home/planificateur", 1);
    setenv("XDG_CONFIG_HOME", "config-relative", 1);
    // With the variable unset, /etc/xdg is the system folder expected.
    unsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(settingsFoldersFrom("/opt/outil"),
              (std::vector<std::string>{"/opt/outil", "/home/planificateur/.config/duplication-semaine",
                                        "/etc/xdg/duplication-semaine"}));
    setenv("XDG_CONFIG_HOME", "/srv/config", 1);
    // Of the three entries the relative one is dropped, and the two absolute ones keep their
    // order.
    setenv("XDG_CONFIG_DIRS", "relative:/etc/site:/etc/xdg", 1);
    EXPECT_EQ(settingsFoldersFrom("/opt/outil"),
              (std::vector<std::string>{"/opt/outil", "/srv/config/duplication-semaine",
                                        "/etc/site/duplication-semaine", "/etc/xdg/duplication-semaine"}));
    if (saved)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
#endif

}  // namespace
