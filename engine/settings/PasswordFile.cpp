/*
 * Reads the password from its file, and makes the line such a file holds. Writing goes from UTF-8
 * to Latin-1, then through scrambleBytes(), then to base64; reading takes these steps in reverse.
 * Failures come out as SettingsError, with messages that tell a missing, forbidden or blank file
 * apart.
 */
#include "engine/settings/PasswordFile.h"

#include "engine/settings/Base64.h"
#include "db/Latin1.h"
#include "engine/settings/SettingsError.h"
#include "engine/texts/SettingsTexts.h"
#include "config/TextFile.h"
#include "platform/PrivateFile.h"

// XORs each byte with twice its position, counted from 1, so a second pass restores the bytes: "A"
// (65) in first place becomes 67, and 67 ^ 2 is 65 again.
std::string scrambleBytes(std::string bytes)
{
    for (size_t i = bytes.size(); i >= 1; --i) {
        const auto code = static_cast<unsigned char>(bytes[i - 1]);
        bytes[i - 1] = static_cast<char>((code ^ (2 * i)) & 0xFF);
    }
    return bytes;
}

std::string passwordFileLine(const std::string& password)
{
    return toBase64(scrambleBytes(db::utf8ToLatin1(password)));
}

std::string passwordFromFileText(const std::string& contents, const std::string& fileName)
{
    // Only the first line counts; without a line break, end is npos and substr() takes everything.
    const size_t end = contents.find_first_of("\r\n");
    std::string line = contents.substr(0, end);
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    const auto scrambled = fromBase64(line);
    if (!scrambled)
        throw SettingsError(SettingsTexts::passwordNotBase64(fileName));
    return db::latin1ToUtf8(scrambleBytes(*scrambled));
}

std::string readPasswordFile(const std::string& path)
{
    const config::TextFile file = config::readTextFile(path, config::kLargestPassword);
    if (file.state == config::TextFile::State::Missing)
        throw SettingsError(SettingsTexts::passwordMissing(path));
    // When no group is found, the general message below is used.
    if (file.state == config::TextFile::State::NoPermission) {
        // Shared with a group the user is not in: which one, and how to join.
        if (const std::string group = platform::readerGroupOf(path); !group.empty())
            throw SettingsError(SettingsTexts::passwordOfAGroup(path, group, platform::joinGroupCommand(group)));
    }
    if (file.state != config::TextFile::State::Read)
        throw SettingsError(SettingsTexts::passwordUnreadable(path, SettingsTexts::whyUnusable(file.state)));
    // Blank text would otherwise decode without error to an empty password.
    if (file.text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw SettingsError(SettingsTexts::passwordEmpty(path));
    return passwordFromFileText(file.text, path);
}
