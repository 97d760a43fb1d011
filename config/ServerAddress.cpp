#include "ServerAddress.h"

#include "IniFile.h"

namespace config {

std::string ServerAddress::connectionString() const
{
    return host + "/" + std::to_string(port) + ":" + alias;
}

ServerAddress readServerAddress(const std::string& path)
{
    const IniFile ini(path);
    const ServerAddress defaults;
    ServerAddress address;
    address.host = ini.readString(kSection, "IpServeur", defaults.host);
    address.port = ini.readInteger(kSection, "PortDonnee", defaults.port);
    address.alias = ini.readString(kSection, "Alias", defaults.alias);
    return address;
}

std::string readHolidaysKey(const std::string& path)
{
    return IniFile(path).readString("Duplication", "JoursFeries", "");
}

std::string readJournalKey(const std::string& path)
{
    return IniFile(path).readString("Duplication", "Journal", "");
}

}  // namespace config
