/*
 * Lists the settings folders from the XDG variables, the user's before the system's, without
 * checking that they exist. Each list falls back on its default when its variable gives no
 * absolute path; without an absolute HOME either, the user's folder is left out.
 */
#include "platform/SettingsPlaces.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform {

std::vector<std::string> settingsFoldersBeyondTheProgram(const std::string& folderName)
{
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    const auto absolute = [](const char* value) {
        return value && *value && fs::path(value).is_absolute() ? std::optional<fs::path>(value) : std::nullopt;
    };
    if (const auto home = absolute(std::getenv("XDG_CONFIG_HOME")))
        folders.push_back((*home / folderName).string());
    else if (const auto user = absolute(std::getenv("HOME")))
        folders.push_back((*user / ".config" / folderName).string());
    std::vector<std::string> system;
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
        const std::string list = dirs;
        // "/a:/b" gives "/a" from 0 to 2 and "/b" from 3 to 5, then start becomes 6 and the loop
        // ends.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const std::string entry = list.substr(start, end - start);
            if (absolute(entry.c_str()))
                system.push_back((fs::path(entry) / folderName).string());
            start = end + 1;
        }
    }
    // Reached too when the variable is set but holds only empty or relative entries.
    if (system.empty())
        system.push_back((fs::path("/etc/xdg") / folderName).string());
    folders.insert(folders.end(), system.begin(), system.end());
    return folders;
}

std::string exampleSettingsFile(const std::string&)
{
    return "/usr/share/doc/duplication-semaine/oltrixq7.conf.exemple";
}

}  // namespace platform
