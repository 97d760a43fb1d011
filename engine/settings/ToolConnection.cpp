/*
 * Opens the tool's attachment from the site's settings and turns a server error into a
 * ConnectionRefused that carries advice in French. openWithScrambledPassword() restores the
 * password in a copy of the settings and goes through openToolConnection(), which fills the
 * options, times the attempt and asks connectionFix() for the advice.
 */
#include "engine/settings/ToolConnection.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "engine/settings/PasswordFile.h"
#include "engine/texts/SettingsTexts.h"
#include "db/Wipe.h"

#include <chrono>
#include <string_view>
#include <ibase.h>

void openToolConnection(db::Connection& connection, const ConnectionSettings& settings, int timeoutSeconds,
                        const char* processName)
{
    db::ConnectionOptions options;
    options.database = settings.server.connectionString();
    options.user = userAsSent(settings.user);
    options.role = settings.role.value_or(roleFor(settings.user));
    options.password = settings.password;
    // A server that accepts the connection but never answers is given up on.
    options.connectTimeoutSeconds = timeoutSeconds;
    options.processName = processName;
    options.requireSecureLink = !settings.reducedSecurity;
    // The elapsed time is what tells a silent server from one that refused: with a limit of 15
    // seconds, a failure after 2 is explained by its codes, one after 15 by the silence. A steady
    // clock keeps a change of system time from upsetting this.
    const auto start = std::chrono::steady_clock::now();
    try {
        connection.open(options);
    } catch (const db::ServerError& error) {
        db::wipe(options.password);
        // The client says only that the connection was rejected.
        const bool silent = std::chrono::steady_clock::now() - start >= std::chrono::seconds(timeoutSeconds);
        throw ConnectionRefused(error, connectionFix(error, settings, silent ? timeoutSeconds : 0), silent);
    }
    // Only the copy in the options is wiped; the password in settings is left for the caller to
    // clear.
    db::wipe(options.password);
}

void openWithScrambledPassword(db::Connection& connection, const ConnectionSettings& scrambled, int timeoutSeconds,
                               const char* processName)
{
    ConnectionSettings plain = scrambled;
    plain.password = scrambleBytes(scrambled.password);
    try {
        openToolConnection(connection, plain, timeoutSeconds, processName);
    } catch (...) {
        // The bare throw keeps the exception's type, so callers still receive a ConnectionRefused
        // with its fix.
        db::wipe(plain.password);
        throw;
    }
    db::wipe(plain.password);
}

// The first matching test decides, so their order is part of the result. Silence comes before the
// codes, which say little in that case.
std::string connectionFix(const db::ServerError& error, const ConnectionSettings& settings, int silentSeconds)
{
    namespace T = SettingsTexts;
    const config::ServerAddress& server = settings.server;
    if (silentSeconds > 0)
        return T::serverSilent(server.host, server.port, silentSeconds, settings.settingsFile);
    // isc_login_error points to the link only while a secure one is required; with reduced
    // security it falls through to the tests below.
    if (!settings.reducedSecurity && (error.has(isc_wirecrypt_incompatible) || error.has(isc_login_error)))
        return T::linkNotSecure(server.connectionString());
    if (error.has(isc_login))
        return T::passwordRefused(settings.passwordFile);
    if (error.has(isc_io_error) || error.has(isc_bad_db_format))
        return T::databaseNotFound(server.alias, error.argument(isc_io_error, 1), settings.settingsFile);
    // Tested before the general network error, so that an error carrying both codes names the
    // unknown host.
    if (error.has(isc_net_lookup_err))
        return T::hostUnknown(server.host, settings.settingsFile);
    if (error.has(isc_network_error))
        return T::noServerListening(server.host, server.port, settings.settingsFile);
    if (error.has(isc_no_priv))
        return T::kNoRights;
    if (error.has(isc_transliteration_failed))
        return T::kNamesNotCarried;
    // The client's own limit on what it sends, said only in its text.
    if (error.has(isc_random) && std::string_view(error.what()).find("clumplet") != std::string_view::npos)
        return T::kNameTooLong;
    if (error.has(isc_wrong_ods))
        return T::databaseOfAnotherVersion(server.alias);
    return T::kConnectionRefused;
}
