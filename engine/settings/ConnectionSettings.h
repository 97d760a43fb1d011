#pragma once

#include "config/ServerAddress.h"
#include "duplication/ToolRights.h"

#include <optional>
#include <string>
#include <vector>

// Where and how the tool connects: the server's address from oltrixq7.conf
// and the password from oltrixq7.pwd, both read from the settings folder.
struct ConnectionSettings {
    config::ServerAddress server;
    // Who connects ([Serveur0] Utilisateur), as the server spells it: upper
    // case. Any user but SYSDBA connects with the tool's role, and holds the
    // rights the installation granted it.
    std::string user = duplication::kAdministrator;
    // The role it connects with, when not the one roleFor() gives.
    std::optional<std::string> role;
    std::string password;
    // The server may offer less than Firebird 3's secure remote password
    // authentication and wire encryption ([Serveur0] SecuriteReduite=oui).
    bool reducedSecurity = false;
    // Where the settings and the password came from, for what a refusal
    // says to fix: the settings file (empty for the defaults) and the
    // password file.
    std::string settingsFile;
    std::string passwordFile;
};

// The folder whose two files the tool uses: the first of the candidates (in
// the order given: next to the program, the user's, the system's) that holds
// oltrixq7.conf, whatever it is; none when no candidate does, and the
// defaults apply.
std::optional<std::string> settingsFolderAmong(const std::vector<std::string>& candidates);

inline constexpr std::size_t kLongestPassword = 255;

// The user a value of Utilisateur names, as the server spells it; none when
// it names none. Empty: SYSDBA. Unquoted: letters without accents, digits,
// "_" and "$", a letter first, 31 at most, read in upper case as the server
// reads such a name. Between double quotes: as written (accents, lower
// case, spaces inside), a double quote inside doubled, 31 bytes of UTF-8 at
// most (the server's limit), no control character and no space at the end
// (the server would drop it).
std::optional<std::string> databaseUserNamed(const std::string& value);

// The name as the client sends it to the server: an upper-case name of
// letters, digits, "_" and "$" as it is; any other between double quotes,
// so that the server takes it as written rather than in upper case.
std::string userAsSent(const std::string& user);

// The role the tool connects with: its own, for any user but SYSDBA.
std::string roleFor(const std::string& user);
