#pragma once

#include <ostream>
#include <string>
#include <vector>

// "--installer": an administrator's step apart from use. Reads the site's
// settings (the server, Utilisateur, Journal; no password file), asks on the
// terminal the administrator's name and password (not shown; off a terminal,
// the next two lines of standard input), connects as that administrator and
// installs or updates the procedure and the journal, the tool's role and its
// rights, and grants the role to the site's user and to each of moreUsers
// (other workstations' database users); says what it changed, or that
// nothing had to. Writes no file. Exit code 0 when done, 2 when a name of
// moreUsers cannot be a database user's, 1 otherwise.
int installForSite(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& moreUsers,
                   std::ostream& out);

// "--script-installation": the same as an SQL script for isql, printed for a
// database administrator to run; connects to nothing. Exit code 0, 2 for a
// name as above, or 1 when the settings are invalid.
int printInstallationScript(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& moreUsers,
                            std::ostream& out);
