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

// The user a value of Utilisateur names: letters, digits, "_" and "$", a
// letter first, 31 at most (a name the server reads as is, upper case, and
// that no SQL text can be made of); none otherwise. Empty: SYSDBA.
std::optional<std::string> databaseUserNamed(const std::string& value);

// The role the tool connects with: its own, for any user but SYSDBA.
std::string roleFor(const std::string& user);
