/*
 * Builds the connection settings in a fixed order: siteSettingsAmong fills in the server's
 * address, readPassword adds the password to the same struct, then openToolConnection hands both
 * to the connection.
 */
#include "SiteSettings.h"

#include "Connection.h"
#include "PlanningSession.h"

SiteSettings siteSettingsAmong(const std::vector<std::string>& folders)
{
    SiteSettings site;
    site.found = settingsFolderAmong(folders);
    // With no settings file this is the first folder, or "." for an empty list, so front() is
    // never called on one.
    site.folder = site.found ? *site.found : folders.empty() ? std::string(".") : folders.front();
    if (site.found)
        site.connection.server = serverAddressIn(site.folder);
    return site;
}

void readPassword(SiteSettings& site)
{
    requireUsablePort(site.connection.server, site.folder);
    site.connection.password = passwordIn(site.folder);
}

void openToolConnection(db::Connection& connection, const ConnectionSettings& settings)
{
    db::ConnectionOptions options;
    options.database = settings.server.connectionString();
    options.password = settings.password;
    options.connectTimeoutSeconds = PlanningSession::kConnectTimeoutSeconds;
    options.processName = PlanningSession::kProcessName;
    connection.open(options);
}
