/*
 * Builds the folders from two environment variables, the user's first, skipping one that is unset;
 * paths go from UTF-16 to UTF-8 on the way out.
 */
#include "platform/SettingsPlaces.h"

#include "platform/Utf8.h"

#include <windows.h>

namespace platform {

namespace {

std::wstring variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // For a value that does not fit, the call returns the size it needs, at least MAX_PATH: it is
    // then treated as unset.
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

}  // namespace

std::vector<std::string> settingsFoldersBeyondTheProgram(const std::string& folderName)
{
    std::vector<std::string> folders;
    for (const wchar_t* place : {L"APPDATA", L"PROGRAMDATA"}) {
        const std::wstring folder = variable(place);
        if (!folder.empty())
            folders.push_back(utf8Of(folder) + "\\" + folderName);
    }
    return folders;
}

std::string exampleSettingsFile(const std::string& programFolder)
{
    return programFolder + "\\oltrixq7.conf.exemple";
}

}  // namespace platform
