#pragma once

#include <cstdint>
#include <string>

namespace config {

// Reads values from a Windows-style INI file the way the platform's
// private-profile service does: section and key names compare without regard
// to letter case, blanks around names and values are trimmed, a value wrapped
// in matching quotes loses them, and the first occurrence wins. A UTF-8
// byte-order mark at the start of the file is skipped. Opening only
// records the path; every read looks at the file afresh and never writes it.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    // The key's value, cut to its first 2047 characters, or the default when
    // the file, the section or the key is missing.
    std::string readString(const std::string& section, const std::string& key, const std::string& defaultValue) const;

    // The key's value read as a 32-bit integer (decimal or hexadecimal), or the
    // default when it is missing or unreadable.
    std::int32_t readInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;

    static constexpr std::size_t kMaxValueLength = 2047;

private:
    std::string path_;
};

}  // namespace config
