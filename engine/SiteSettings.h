#pragma once

#include "ConnectionSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

// The settings a site runs the tool with, found as the window finds them:
// the first folder holding oltrixq7.conf provides both files; without one,
// the defaults apply and the password is read from the first folder.
struct SiteSettings {
    std::optional<std::string> found;
    std::string folder;
    ConnectionSettings connection;

    // The folder used, or "valeurs par défaut".
    std::string described() const { return found ? *found : std::string("valeurs par défaut"); }
};

// Reads the server's address; the password is read by readPassword().
SiteSettings siteSettingsAmong(const std::vector<std::string>& folders);

// Checks the port and reads the password; a SettingsError names the file.
void readPassword(SiteSettings& site);

// Connects as the tool does (its time limit, its name in MON$ATTACHMENTS).
void openToolConnection(db::Connection& connection, const ConnectionSettings& settings);
