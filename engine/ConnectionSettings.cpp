/*
 * Turns the contents of a settings folder into checked values: server address, password, holiday
 * calendar and journal choice. settingsFolderAmong() picks the folder; the reading functions take
 * it and open its files afresh, with no state kept between calls. A value that is out of range or
 * not recognised becomes a SettingsError whose French text names the file. Reading the address
 * does not check the port: a caller passes the result through requireUsablePort() before
 * connecting.
 */
#include "ConnectionSettings.h"

#include "Latin1.h"
#include "PasswordFile.h"
#include "SettingsError.h"

#include <cctype>
#include <filesystem>

std::optional<std::string> settingsFolderAmong(const std::vector<std::string>& candidates)
{
    for (const std::string& folder : candidates) {
        std::error_code unreadable;
        // With the error_code overload, a path that cannot be examined counts as no match instead
        // of throwing, so the search goes on to the next folder.
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / config::kConfigFileName, unreadable))
            return folder;
    }
    return std::nullopt;
}

config::ServerAddress serverAddressIn(const std::string& folder)
{
    config::ServerAddress address =
        config::readServerAddress((std::filesystem::path(folder) / config::kConfigFileName).string());
    // A file written on Windows is in its single-byte code page, not UTF-8.
    address.host = db::latin1ToUtf8Lenient(address.host);
    address.alias = db::latin1ToUtf8Lenient(address.alias);
    return address;
}

std::string passwordIn(const std::string& folder)
{
    const std::string path = (std::filesystem::path(folder) / kPasswordFileName).string();
    std::string password = readPasswordFile(path);
    // An attachment parameter holds 255 bytes at most; the client would only
    // say that its buffer is full.
    if (db::utf8ToLatin1(password).size() > kLongestPassword)
        throw SettingsError("Le mot de passe du fichier « " + path + " » est trop long : " +
                            std::to_string(kLongestPassword) + " caractères au plus.");
    // The length was measured on the Latin-1 form, where "é" is one byte instead of two, but the
    // text returned is the one read, unconverted.
    return password;
}

void requireUsablePort(const config::ServerAddress& server, const std::string& folder)
{
    if (server.port >= 1 && server.port <= 65535)
        return;
    const std::string file = (std::filesystem::path(folder) / config::kConfigFileName).string();
    throw SettingsError("La clé PortDonnee du fichier « " + file + " » vaut " + std::to_string(server.port) +
                        " : un port va de 1 à 65535.");
}

HolidayCalendar holidayCalendarIn(const std::string& folder)
{
    const std::string file = (std::filesystem::path(folder) / config::kConfigFileName).string();
    const std::string value = config::readHolidaysKey(file);
    if (const auto calendar = holidayCalendarNamed(value))
        return *calendar;
    throw SettingsError("La clé JoursFeries du fichier « " + file + " » vaut « " + value +
                        " » : les valeurs possibles sont metropole, alsace-moselle et aucun.");
}

bool journalWantedIn(const std::string& folder)
{
    const std::string file = (std::filesystem::path(folder) / config::kConfigFileName).string();
    std::string value = config::readJournalKey(file);
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An empty value means yes. Case was levelled above, so "OUI" and "Non" are accepted too.
    if (value.empty() || value == "oui")
        return true;
    if (value == "non")
        return false;
    // The key is read again because value is lowercased by now, and the message must show the
    // spelling found in the file.
    throw SettingsError("La clé Journal du fichier « " + file + " » vaut « " + config::readJournalKey(file) +
                        " » : les valeurs possibles sont oui et non.");
}
