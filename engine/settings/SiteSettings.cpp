/*
 * Chooses a site's folder, reads its configuration once and then the password file in the same
 * folder. readSiteSettings() fills one SiteSettings that readPort(), readKeys() and readPassword()
 * add to in turn, each problem becoming a French line in errors or warnings, so that one reading
 * can report several. The member folder must be set before those calls, because both file paths
 * are built from it. A yes-or-no, holiday or user value that is refused leaves its field at the
 * default, so errors must be looked at before the fields are relied on.
 */
#include "engine/settings/SiteSettings.h"

#include "config/IniFile.h"
#include "db/Latin1.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/SettingsError.h"
#include "engine/texts/SettingsTexts.h"
#include "config/TextFile.h"
#include "platform/PrivateFile.h"
#include "platform/SettingsPlaces.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kFolderName = "duplication-semaine";

std::string lowered(std::string text)
{
    // std::tolower() is undefined for negative values, which the bytes of an accented letter are
    // where char is signed; hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A yes-or-no key: "oui" or "non", letter case aside; the default when missing.
std::optional<bool> yesOrNo(const std::string& value, bool otherwise)
{
    const std::string word = lowered(value);
    // An empty value counts as a missing key. nullopt is kept for a word that is neither "oui" nor
    // "non", so that the caller can report it.
    if (word.empty())
        return otherwise;
    if (word == "oui")
        return true;
    if (word == "non")
        return false;
    return std::nullopt;
}

// Only judges the port: the address used to connect is read separately by readServerAddress().
// Text that is not a number gives a warning, whereas a number outside 1 to 65535, such as 70000,
// gives an error.
void readPort(SiteSettings& site, const config::IniFile& ini)
{
    const std::string file = site.configurationFile();
    const config::PortSetting port = config::readPortSetting(ini);
    using State = config::PortSetting::State;
    if (port.state == State::NotANumber)
        site.warnings.push_back(SettingsTexts::portNotANumber(file, port.text));
    else if (port.state == State::TooLarge || (port.state == State::Number && (port.value < 1 || port.value > 65535)))
        site.errors.push_back(SettingsTexts::portOutOfRange(file, port.text));
}

void readKeys(SiteSettings& site, const config::IniFile& ini)
{
    const std::string file = site.configurationFile();
    const std::string holidays = config::readHolidaysKey(ini);
    if (const auto calendar = holidayCalendarNamed(holidays))
        site.holidays = *calendar;
    else
        site.errors.push_back(
            SettingsTexts::valueNotAmong("JoursFeries", file, holidays, "metropole, alsace-moselle et aucun"));
    const std::string journal = config::readJournalKey(ini);
    // Without the key the journal is kept, so a site has to write "non" to go without it.
    if (const auto wanted = yesOrNo(journal, true))
        site.journalWanted = *wanted;
    else
        site.errors.push_back(SettingsTexts::valueNotAmong("Journal", file, journal, "oui et non"));
    const std::string user = config::readUserKey(ini);
    if (const auto named = databaseUserNamed(user))
        site.connection.user = *named;
    else
        site.errors.push_back(SettingsTexts::userNotValid(file, user));
    // The default is the strict one here: a missing key leaves reducedSecurity false, and
    // openToolConnection() then requires a secure link.
    const std::string reduced = config::readReducedSecurityKey(ini);
    if (const auto accepted = yesOrNo(reduced, false))
        site.connection.reducedSecurity = *accepted;
    else
        site.errors.push_back(SettingsTexts::valueNotAmong("SecuriteReduite", file, reduced, "oui et non"));
}

void readPassword(SiteSettings& site)
{
    const std::string file = site.passwordFile();
    // Nothing anywhere: a new site, told where its settings go.
    if (!site.found && !config::somethingAt(file) && !site.searched.empty()) {
        // The folder proposed for the new site is the last one searched, while the example file is
        // worked out from the first. The example's path is cleared when nothing stands there, so
        // that the message does not point to an absent file.
        const std::string siteFolder = site.searched.back();
        std::string example = platform::exampleSettingsFile(site.searched.front());
        if (!config::somethingAt(example))
            example.clear();
        site.errors.push_back(SettingsTexts::noSettingsAnywhere(
            site.searched, siteFolder, example,
            platform::makePasswordFileCommand((std::filesystem::path(siteFolder) / kPasswordFileName).string())));
        return;
    }
    // The length is counted in ISO8859-1 bytes, where an "é" takes one byte instead of the two it
    // has in UTF-8. Whatever these calls throw becomes one error line, and the check on who may
    // read the file is then skipped.
    try {
        site.connection.password = readPasswordFile(file);
        // An attachment parameter holds 255 bytes at most; the client would
        // only say that its buffer is full.
        if (db::utf8ToLatin1(site.connection.password).size() > kLongestPassword)
            throw SettingsError(SettingsTexts::passwordTooLong(file, kLongestPassword));
    } catch (const std::exception& error) {
        site.errors.push_back(error.what());
        return;
    }
    // Its group may read it (the planners of a workstation); everyone may not.
    if (platform::readableByEveryone(file))
        site.warnings.push_back(SettingsTexts::passwordReadableByAll(file, platform::restrictCommand(file)));
}

}  // namespace

std::string SiteSettings::described() const
{
    return found ? *found : SettingsTexts::settingsNotFound(searched);
}

// Gives a path even when no configuration was found, so test found before taking the file to
// exist.
std::string SiteSettings::configurationFile() const
{
    return (std::filesystem::path(folder) / config::kConfigFileName).string();
}

std::string SiteSettings::passwordFile() const
{
    return (std::filesystem::path(folder) / kPasswordFileName).string();
}

SiteSettings readSiteSettings(const std::vector<std::string>& folders, bool passwordNeeded)
{
    SiteSettings site;
    site.searched = folders;
    site.found = settingsFolderAmong(folders);
    // An empty list of folders falls back to the current directory, because front() on an empty
    // vector is undefined.
    site.folder = site.found ? *site.found : folders.empty() ? std::string(".") : folders.front();
    if (site.found) {
        const config::TextFile file = config::readTextFile(site.configurationFile());
        if (file.state != config::TextFile::State::Read) {
            // Never replaced by the defaults: they could name another database.
            site.errors.push_back(
                SettingsTexts::settingsUnreadable(site.configurationFile(), SettingsTexts::whyUnusable(file.state)));
            // This return comes before the password is read and before connection.settingsFile and
            // connection.passwordFile are filled, so those stay as constructed.
            return site;
        }
        // Read once; every key from that one reading.
        const config::IniFile ini = config::IniFile::ofText(file.text);
        site.connection.server = config::readServerAddress(ini);
        readPort(site, ini);
        readKeys(site, ini);
    }
    if (passwordNeeded)
        readPassword(site);
    // Empty when the defaults apply; connectionFix() hands this path to several of its messages.
    site.connection.settingsFile = site.found ? site.configurationFile() : std::string();
    site.connection.passwordFile = site.passwordFile();
    return site;
}

std::vector<std::string> settingsFoldersFrom(const std::string& programFolder)
{
    // The program's folder goes in first, so a configuration placed beside the program wins over
    // the user's and the system's.
    std::vector<std::string> folders{programFolder};
    for (const std::string& folder : settingsFoldersBeyondTheProgram())
        folders.push_back(folder);
    return folders;
}

std::vector<std::string> settingsFoldersBeyondTheProgram()
{
    return platform::settingsFoldersBeyondTheProgram(kFolderName);
}
