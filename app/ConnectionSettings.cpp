/*
 * Reads the connection settings from two files in one folder. readServerSettings fills the host,
 * port and alias and leaves the password empty; readPassword fetches that separately, so the
 * caller has to put the two together.
 */
#include "ConnectionSettings.h"

#include "ConfigPrg.h"
#include "Latin1.h"
#include "Password.h"

#include <filesystem>

std::string ConnectionSettings::connectionString() const
{
    // Host srv, port 3050 and alias plan give "srv/3050:plan".
    return host + "/" + std::to_string(port) + ":" + alias;
}

ConnectionSettings readServerSettings(const std::string& programDir)
{
    const TConfigPrg file = config::readConfigFile((std::filesystem::path(programDir) / config::kConfigFileName).string());
    ConnectionSettings settings;
    // A file written on Windows is in its single-byte code page, not UTF-8.
    settings.host = db::latin1ToUtf8Lenient(file.IpServeur);
    settings.port = file.PortDonnee;
    settings.alias = db::latin1ToUtf8Lenient(file.Alias);
    return settings;
}

std::string readPassword(const std::string& programDir)
{
    return db::readPasswordFile((std::filesystem::path(programDir) / db::kPasswordFileName).string());
}
