#pragma once

#include "ServerAddress.h"

#include <optional>
#include <string>
#include <vector>

// Where and how the tool connects: the server's address from oltrixq7.conf
// and the password from oltrixq7.pwd, both read from the settings folder.
struct ConnectionSettings {
    config::ServerAddress server;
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
