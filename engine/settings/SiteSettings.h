#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "engine/model/Holidays.h"

#include <optional>
#include <string>
#include <vector>

// Everything a site's two files say, read and checked in one place for the
// window and for the terminal: the first folder holding oltrixq7.conf
// provides both files; without one, the defaults apply and the password is
// read from the first folder.
struct SiteSettings {
    std::optional<std::string> found;
    // The folders looked in, in order.
    std::vector<std::string> searched;
    std::string folder;
    ConnectionSettings connection;
    HolidayCalendar holidays = HolidayCalendar::Metropole;
    bool journalWanted = true;
    // What must be fixed before a copy can run, and what should be although
    // a copy can: one French line each, naming the file, and the key and its
    // value where one is at fault.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    // The folder used, or the folders looked in and that the defaults apply.
    std::string described() const;
    std::string configurationFile() const;
    std::string passwordFile() const;
};

// passwordNeeded: false where the password file is not read (an
// administrator's installation asks for its own).
SiteSettings readSiteSettings(const std::vector<std::string>& folders, bool passwordNeeded = true);

// The folders where the two files are looked for, in order: next to the
// program, the user's configuration folder ($XDG_CONFIG_HOME, or
// ~/.config, when absolute as the XDG rules require), the system's
// ($XDG_CONFIG_DIRS, or /etc/xdg), each with duplication-semaine/ below.
std::vector<std::string> settingsFoldersFrom(const std::string& programFolder);
// Those folders but the program's.
std::vector<std::string> settingsFoldersBeyondTheProgram();
