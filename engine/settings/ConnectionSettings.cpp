/*
 * Finds the settings folder and settles how a database user's name is read, sent and given a role.
 * databaseUserNamed() turns the configured value into the server's spelling, with
 * delimitedUserNamed() for the quoted form. userAsSent() and roleFor() work from that spelling, so
 * a raw configured value must not be passed to them.
 */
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

namespace {

constexpr std::size_t kLongestUserName = 31;  // bytes, on Firebird 3

// What stands between the double quotes, "" read as one; none when a quote
// stands alone inside, or the name would not be the server's.
std::optional<std::string> delimitedUserNamed(const std::string& value)
{
    // The caller has seen the opening quote; two quotes and one character make three.
    if (value.size() < 3 || value.back() != '"')
        return std::nullopt;
    std::string name;
    for (std::size_t at = 1; at + 1 < value.size(); ++at) {
        const auto byte = static_cast<unsigned char>(value[at]);
        if (byte < 0x20 || byte == 0x7F)
            return std::nullopt;
        if (value[at] == '"') {
            // A quote inside needs its double before the closing one. In "a""b" the pair gives
            // a"b; in "a"" the second quote is the closing one, so the value is refused.
            if (at + 2 >= value.size() || value[at + 1] != '"')
                return std::nullopt;
            ++at;
        }
        name.push_back(value[at]);
    }
    // The limit applies to the bytes after unquoting: a doubled quote counts once, an accented
    // letter such as é twice.
    if (name.empty() || name.size() > kLongestUserName || name.back() == ' ' || !config::isUtf8(name))
        return std::nullopt;
    return name;
}

// Whether the server reads the bare name back unchanged; if not, userAsSent() quotes it.
bool regularUpperCase(const std::string& name)
{
    if (name.empty() || name.size() > kLongestUserName || !(name.front() >= 'A' && name.front() <= 'Z'))
        return false;
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> databaseUserNamed(const std::string& value)
{
    if (value.empty())
        return std::string(duplication::kAdministrator);
    if (value.front() == '"')
        return delimitedUserNamed(value);
    if (value.size() > kLongestUserName || !std::isalpha(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    std::string name;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes above 127 are refused first, since isalnum(), like isalpha() above, may accept
        // accented letters under some locales.
        if (byte > 127 || !(std::isalnum(byte) || c == '_' || c == '$'))
            return std::nullopt;
        name.push_back(static_cast<char>(std::toupper(byte)));
    }
    return name;
}

std::string userAsSent(const std::string& user)
{
    if (regularUpperCase(user))
        return user;
    std::string sent = "\"";
    // Doubling the inner quotes reverses delimitedUserNamed(): a"b is sent as "a""b".
    for (const char c : user)
        sent += c == '"' ? std::string("\"\"") : std::string(1, c);
    return sent + "\"";
}

std::string roleFor(const std::string& user)
{
    return user == duplication::kAdministrator ? std::string() : std::string(duplication::kToolRole);
}
