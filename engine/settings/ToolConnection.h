#pragma once

#include "engine/settings/ConnectionSettings.h"

#include "db/Errors.h"

#include <string>

namespace db {
class Connection;
}

// A connection the server refused, or that could not be made: the client's
// own message (what()), its codes, and one French line saying what to
// change (fix): the password file, the key Alias, IpServeur and PortDonnee,
// the security the server offers.
class ConnectionRefused : public db::ServerError {
public:
    ConnectionRefused(const db::ServerError& error, std::string fix, bool serverSilent)
        : db::ServerError(error), fix(std::move(fix)), serverSilent(serverSilent)
    {
    }
    std::string fix;
    // Nothing came back within the time limit (the client then says only
    // that the connection was rejected).
    bool serverSilent;
};

// How the tool attaches, the window and the terminal alike: within a time
// limit, named in MON$ATTACHMENTS, over a secure link unless the settings
// accept less. A failure is a ConnectionRefused, its fix from the server's
// error code (connectionFix()).
inline constexpr int kConnectTimeoutSeconds = 15;
inline constexpr const char* kToolProcessName = "duplication-semaine";
// The attachment beside the work's that watches it: the progress read, the
// question whether the server still answers, a stop that reaches the server
// whatever the work's own link does.
inline constexpr const char* kSideProcessName = "duplication-semaine (suivi)";

// The French line for a failed connection, from the server's error code;
// silent: the server gave no answer within that many seconds (0: it did).
std::string connectionFix(const db::ServerError& error, const ConnectionSettings& settings, int silentSeconds = 0);

void openToolConnection(db::Connection& connection, const ConnectionSettings& settings,
                        int timeoutSeconds = kConnectTimeoutSeconds, const char* processName = kToolProcessName);
// The same from settings whose password is kept scrambled (as the session
// keeps them for a reconnection and the watch for its side link): the
// password is in plain only while connecting, and wiped then.
void openWithScrambledPassword(db::Connection& connection, const ConnectionSettings& scrambled, int timeoutSeconds,
                               const char* processName = kToolProcessName);
