#include "ConnectionSettings.h"

#include "ConfigPrg.h"
#include "Latin1.h"
#include "Password.h"

#include <filesystem>

std::string ConnectionSettings::connectionString() const
{
    return host + "/" + std::to_string(port) + ":" + alias;
}

ConnectionSettings readConnectionSettings(const std::string& programDir)
{
    const std::filesystem::path dir(programDir);
    const TConfigPrg file = config::readConfigFile((dir / config::kConfigFileName).string());
    ConnectionSettings settings;
    // A file written on Windows is in its single-byte code page, not UTF-8.
    settings.host = db::latin1ToUtf8Lenient(file.IpServeur);
    settings.port = file.PortDonnee;
    settings.alias = db::latin1ToUtf8Lenient(file.Alias);
    settings.password = db::unscramblePassword(db::readScrambledPassword((dir / db::kPasswordFileName).string()));
    return settings;
}
