/*
 * Reads three keys of one INI section into a plain struct, each with a fallback that applies on
 * its own.
 */
#include "ConfigPrg.h"

#include "IniFile.h"

namespace config {

TConfigPrg readConfigFile(const std::string& path)
{
    const IniFile ini(path);
    TConfigPrg result;
    result.IpServeur = ini.readString(kSection, "IpServeur", "127.0.0.1");
    result.PortDonnee = ini.readInteger(kSection, "PortDonnee", 3050);
    result.Alias = ini.readString(kSection, "Alias", "Q7_Gestion");
    return result;
}

}  // namespace config
