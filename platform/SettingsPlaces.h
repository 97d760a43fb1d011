#pragma once

#include <string>
#include <vector>

namespace platform {

// Where a program's settings are looked for beyond its own folder, in
// order, a folder of that name in each: the user's, then the system's.
// POSIX: $XDG_CONFIG_HOME (or ~/.config), then each of $XDG_CONFIG_DIRS (or
// /etc/xdg), relative values ignored as the XDG rules say. Windows:
// %APPDATA%, then %PROGRAMDATA%.
std::vector<std::string> settingsFoldersBeyondTheProgram(const std::string& folderName);

// Where the installed program's example settings file is: POSIX, the
// package's documentation; Windows, beside the program.
std::string exampleSettingsFile(const std::string& programFolder);

}  // namespace platform
