#include "ConnectionSettings.h"

#include "TextFile.h"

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
