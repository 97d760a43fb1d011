#pragma once

#include "Holidays.h"
#include "ServerAddress.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where and how the tool connects: the server's address from oltrixq7.conf
// and the password from oltrixq7.pwd, both read from the settings folder.
struct ConnectionSettings {
    config::ServerAddress server;
    std::string password;
};

// The folder whose two files the tool uses: the first of the candidates (in
// the order given: next to the program, the user's, the system's) that holds
// oltrixq7.conf; none when no candidate does, and the defaults apply.
std::optional<std::string> settingsFolderAmong(const std::vector<std::string>& candidates);

// The address in the folder's oltrixq7.conf: missing values, and a file that
// cannot be used, give the defaults. A file written on Windows is read in its
// single-byte code page.
config::ServerAddress serverAddressIn(const std::string& folder);

// Throws a SettingsError naming the key, the value and the file when the
// port that oltrixq7.conf gives lies outside 1 to 65535.
void requireUsablePort(const config::ServerAddress& server, const std::string& folder);

// The public holidays the folder's oltrixq7.conf names (metropole by
// default); a SettingsError naming the key, the value and the file for a
// value it does not know.
HolidayCalendar holidayCalendarIn(const std::string& folder);

// Whether the folder's oltrixq7.conf lets the tool keep its journal of runs
// ([Duplication] Journal=oui, the default, or non); a SettingsError naming
// the key, the value and the file for any other value.
bool journalWantedIn(const std::string& folder);

inline constexpr std::size_t kLongestPassword = 255;

// The password from the folder's oltrixq7.pwd: empty when the file is
// missing; a SettingsError naming the file when it cannot be read or decoded,
// or holds a password longer than the server takes.
std::string passwordIn(const std::string& folder);
