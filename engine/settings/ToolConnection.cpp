#include "ToolConnection.h"

#include "Connection.h"
#include "Errors.h"
#include "SettingsTexts.h"
#include "Wipe.h"

#include <chrono>
#include <ibase.h>

void openToolConnection(db::Connection& connection, const ConnectionSettings& settings, int timeoutSeconds,
                        const char* processName)
{
    db::ConnectionOptions options;
    options.database = settings.server.connectionString();
    options.password = settings.password;
    // A server that accepts the connection but never answers is given up on.
    options.connectTimeoutSeconds = timeoutSeconds;
    options.processName = processName;
    options.requireSecureLink = !settings.reducedSecurity;
    const auto start = std::chrono::steady_clock::now();
    try {
        connection.open(options);
    } catch (const db::ServerError& error) {
        db::wipe(options.password);
        // The client says only that the connection was rejected.
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(timeoutSeconds))
            throw db::ServerError(SettingsTexts::serverSilent(error.what(), timeoutSeconds), error.codes());
        if (!settings.reducedSecurity && (error.has(isc_wirecrypt_incompatible) || error.has(isc_login_error)))
            throw db::ServerError(SettingsTexts::linkNotSecure(settings.server.connectionString(), error.what()),
                                  error.codes());
        throw;
    }
    db::wipe(options.password);
}
