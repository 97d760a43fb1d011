#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace config {

// Reads values from a Windows-style INI file the way the platform's
// private-profile service does: section and key names compare without regard
// to letter case, blanks around names and values are trimmed, a value wrapped
// in matching quotes loses them, and the first occurrence wins. Values come
// as UTF-8: a file with a UTF-8 or UTF-16 byte-order mark is read as it says,
// one without as UTF-8 when it is valid UTF-8, otherwise in the single-byte
// code page Windows editors write. The file is read once, when opened, and
// never written. A file that cannot be read as text reads as missing (see
// readTextFile()).
class IniFile {
public:
    explicit IniFile(const std::string& path);
    // Over a text already read.
    static IniFile ofText(std::string text);

    // The key's value, cut to its first 2047 characters, or the default when
    // the file, the section or the key is missing; none when only the key is.
    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // The same, but a value between double quotes keeps them: a name the
    // server reads as written between them (single quotes are taken off).
    std::string readKeepingDoubleQuotes(const std::string& section, const std::string& key) const;

    // The key's value read as a 32-bit integer (decimal or hexadecimal), or the
    // default when it is missing or unreadable.
    std::int32_t readInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;

    static constexpr std::size_t kMaxValueLength = 2047;

private:
    IniFile() = default;
    std::string text_;
};

}  // namespace config
