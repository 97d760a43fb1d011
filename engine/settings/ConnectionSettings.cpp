#include "ConnectionSettings.h"

#include <filesystem>

std::optional<std::string> settingsFolderAmong(const std::vector<std::string>& candidates)
{
    for (const std::string& folder : candidates) {
        // One that cannot be read is still the one meant: it is said so.
        std::error_code unreadable;
        if (std::filesystem::exists(std::filesystem::path(folder) / config::kConfigFileName, unreadable))
            return folder;
    }
    return std::nullopt;
}
