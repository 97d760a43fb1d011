/*
 * Looks up settings in the text of an INI file held in memory. The constructor loads that text
 * through readTextFile(), while ofText() takes one already read. The reading methods all end in
 * findValue(), which scans the text again from the top on each call and keeps no state between
 * calls. Because the lookup tells an absent key apart from an empty value, defaults are applied by
 * the callers, not by the scan.
 */
#include "config/IniFile.h"

#include "config/IntegerText.h"
#include "config/TextFile.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string_view>

namespace config {

namespace {

std::string_view trim(std::string_view s)
{
    // Carriage return is among the blanks because getline leaves it at the end of lines from
    // Windows files.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first characters of a UTF-8 text, never cutting one in two.
std::string firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        // Continuation bytes have the form 10xxxxxx, so any other byte starts a character. With a
        // count of 2, "éab" stops at byte 3 and gives "éa".
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && seen++ == count)
            break;
    }
    return std::string(text.substr(0, at));
}

bool sameName(std::string_view a, std::string_view b)
{
    // The casts to unsigned char are required: tolower is undefined for negative values, which
    // bytes of accented letters can be where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> findValue(const std::string& text, std::string_view section, std::string_view key,
                                     bool keepDoubleQuotes = false)
{
    std::istringstream in(text);
    bool inSection = false;
    bool sectionSeen = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text = trim(line);
        // Only a semicolon at the start of a trimmed line makes a comment; one after a value stays
        // part of that value.
        if (text.empty() || text.front() == ';')
            continue;
        if (text.front() == '[') {
            // A header without its closing bracket still counts: the name is then the rest of the
            // line.
            const auto close = text.find(']');
            const std::string_view name =
                trim(text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1));
            // Only the first section of that name counts.
            inSection = !sectionSeen && sameName(name, section);
            // Once the section has been seen, a later header of the same name leaves inSection
            // false, so its keys are ignored.
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const auto eq = text.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (!sameName(trim(text.substr(0, eq)), key))
            continue;
        // The split is at the first equals sign, so a value may contain others: "a=b=c" gives
        // "b=c".
        std::string_view value = trim(text.substr(eq + 1));
        // The size test keeps a lone quote character from being taken for both the opening and the
        // closing one.
        if (value.size() >= 2 && ((value.front() == '"' && !keepDoubleQuotes) || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return firstCharacters(value, IniFile::kMaxValueLength);
    }
    return std::nullopt;
}

}  // namespace

IniFile::IniFile(const std::string& path)
{
    TextFile file = readTextFile(path);
    // Text is taken only in the Read state, since a failed UTF-16 conversion can leave part of it
    // behind; otherwise the text stays empty and every lookup finds nothing.
    if (file.state == TextFile::State::Read)
        text_ = std::move(file.text);
}

IniFile IniFile::ofText(std::string text)
{
    IniFile ini;
    ini.text_ = std::move(text);
    return ini;
}

std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const
{
    return findValue(text_, section, key);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    // A key written with nothing after the equals sign gives an empty string, not the default.
    return findValue(text_, section, key).value_or(defaultValue);
}

std::string IniFile::readKeepingDoubleQuotes(const std::string& section, const std::string& key) const
{
    return findValue(text_, section, key, true).value_or(std::string());
}

std::int32_t IniFile::readInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    // A missing key becomes empty text, which parseInteger() refuses, so missing and unreadable
    // both end in the default.
    std::string text = readString(section, key, "");
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    return parseInteger(text).value_or(defaultValue);
}

}  // namespace config
