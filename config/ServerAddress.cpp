/*
 * Draws the server's address and a few optional settings out of an open IniFile. The port goes
 * through readPortSetting(), which also reports why a written value was not used, so the address
 * and that report agree on the port. The other settings are handed over as plain text, for the
 * caller to interpret.
 */
#include "config/ServerAddress.h"

#include "config/IniFile.h"
#include "config/IntegerText.h"

#include <regex>

namespace config {

std::string ServerAddress::connectionString() const
{
    return host + "/" + std::to_string(port) + ":" + alias;
}

ServerAddress readServerAddress(const IniFile& ini)
{
    // A default-built address supplies the fallbacks, so the default values are written only in
    // the struct.
    const ServerAddress defaults;
    ServerAddress address;
    address.host = ini.readString(kSection, "IpServeur", defaults.host);
    address.port = readPortSetting(ini).value;
    address.alias = ini.readString(kSection, "Alias", defaults.alias);
    return address;
}

std::string readHolidaysKey(const IniFile& ini)
{
    return ini.readString("Duplication", "JoursFeries", "");
}

std::string readJournalKey(const IniFile& ini)
{
    return ini.readString("Duplication", "Journal", "");
}

}  // namespace config

namespace config {

// Until a number is read, value keeps its default of 3050, so the port is usable in each state.
PortSetting readPortSetting(const IniFile& ini)
{
    PortSetting port;
    const std::optional<std::string> text = ini.find(kSection, "PortDonnee");
    if (!text)
        return port;
    // The text is kept before the hexadecimal prefix is rewritten, so it can be shown as the user
    // typed it.
    port.text = *text;
    std::string integer = *text;
    if (integer.size() >= 3 && integer[0] == '0' && (integer[1] == 'x' || integer[1] == 'X'))
        integer.replace(0, 2, "$");
    if (const std::optional<std::int32_t> value = parseInteger(integer)) {
        port.state = PortSetting::State::Number;
        port.value = *value;
        return port;
    }
    // Digits that no integer holds name a port all the same: a wrong one.
    static const std::regex digits(R"(\s*[+-]?(\d+|(\$|0?[xX])[0-9a-fA-F]+))");
    // The whole text must match: "99999999999" is TooLarge, "30a" is NotANumber, and both leave
    // the default port in place.
    port.state = std::regex_match(*text, digits) ? PortSetting::State::TooLarge : PortSetting::State::NotANumber;
    return port;
}

std::string readReducedSecurityKey(const IniFile& ini)
{
    return ini.readString(kSection, "SecuriteReduite", "");
}

std::string readUserKey(const IniFile& ini)
{
    // "Hélène" between double quotes names the user the server spells so.
    return ini.readKeepingDoubleQuotes(kSection, "Utilisateur");
}

}  // namespace config
