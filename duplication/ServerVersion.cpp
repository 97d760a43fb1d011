/*
 * Reads the number after the product name in the server's version text and refuses a server whose
 * major number is under 3 or cannot be read.
 */
#include "duplication/ServerVersion.h"

#include "db/Connection.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace duplication {

std::optional<FirebirdVersion> firebirdVersion(std::string_view text)
{
    constexpr std::string_view kName = "Firebird ";
    const size_t at = text.find(kName);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Only what follows the name counts: in "LI-V3.0.11.33637 Firebird 3.0" the digits before it
    // are passed over.
    const char* p = text.data() + at + kName.size();
    const char* end = text.data() + text.size();
    FirebirdVersion version;
    auto [afterMajor, majorError] = std::from_chars(p, end, version.major);
    if (majorError != std::errc())
        return std::nullopt;
    // Without a readable minor number, minor stays 0: "Firebird 4" gives 4.0.
    if (afterMajor < end && *afterMajor == '.')
        std::from_chars(afterMajor + 1, end, version.minor);
    return version;
}

bool isSupportedServer(std::string_view versionText)
{
    const auto version = firebirdVersion(versionText);
    return version && version->major >= 3;
}

void requireSupportedServer(const db::Connection& connection)
{
    const std::string version = connection.serverVersion();
    if (!isSupportedServer(version))
        throw std::runtime_error("Firebird 3.0 ou plus récent est nécessaire (serveur : " + version + ").");
}

}  // namespace duplication
