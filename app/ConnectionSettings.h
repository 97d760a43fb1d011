#pragma once

#include <string>

// Where and how the tool connects: the server and database from the
// configuration file next to the program, and the password from the password
// file beside it.
struct ConnectionSettings {
    std::string host;
    int port = 0;
    std::string alias;
    std::string password;

    // host/port:alias, Firebird's remote form.
    std::string connectionString() const;
};

// Reads oltrixq7.conf (missing values take their defaults) and oltrixq7.pwd
// (unscrambled; empty when the file is missing) from the program's folder.
ConnectionSettings readConnectionSettings(const std::string& programDir);
