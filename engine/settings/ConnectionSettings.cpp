#include "engine/settings/ConnectionSettings.h"

#include "config/TextFile.h"

#include <cctype>
#include <filesystem>

std::optional<std::string> settingsFolderAmong(const std::vector<std::string>& candidates)
{
    for (const std::string& folder : candidates) {
        // One that cannot be read, or a link that leads nowhere, is still the
        // one meant: it is said so, never passed over.
        if (config::somethingAt((std::filesystem::path(folder) / config::kConfigFileName).string()))
            return folder;
    }
    return std::nullopt;
}

std::optional<std::string> databaseUserNamed(const std::string& value)
{
    if (value.empty())
        return std::string(duplication::kAdministrator);
    if (value.size() > 31 || !std::isalpha(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    std::string name;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 127 || !(std::isalnum(byte) || c == '_' || c == '$'))
            return std::nullopt;
        name.push_back(static_cast<char>(std::toupper(byte)));
    }
    return name;
}

std::string roleFor(const std::string& user)
{
    return user == duplication::kAdministrator ? std::string() : std::string(duplication::kToolRole);
}
