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

// The server and database from oltrixq7.conf in the program's folder; missing
// values, and a file that cannot be used, give the defaults. No password.
ConnectionSettings readServerSettings(const std::string& programDir);

// The password from oltrixq7.pwd in the program's folder: empty when the file
// is missing; an error naming the file when it cannot be read or decoded.
std::string readPassword(const std::string& programDir);
