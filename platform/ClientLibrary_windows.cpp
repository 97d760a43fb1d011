#include "platform/ClientLibrary.h"

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

std::wstring inFolder(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder + L"fbclient.dll";
}

std::wstring programFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            const std::wstring file(path.data(), length);
            return file.substr(0, file.find_last_of(L"\\/") + 1);
        }
        path.resize(path.size() * 2);
    }
}

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The PATH's folders given in full: a relative one would bring the
// current folder back.
std::vector<std::wstring> pathFolders()
{
    std::vector<std::wstring> folders;
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0)
        return folders;
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(L';', start), path.size());
        std::wstring folder = path.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        const bool full = (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/')) ||
                          folder.rfind(L"\\\\", 0) == 0;
        if (full)
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

// Where Firebird's own installer says its instance lives.
std::wstring installedFolder()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances", L"DefaultInstance",
                     RRF_RT_REG_SZ, nullptr, folder, &size) != ERROR_SUCCESS)
        return {};
    return folder;
}

// Each place by its full path, never by name: the system's own search
// looks in the current folder, where anyone may have put a library.
HMODULE loadClient()
{
    std::vector<std::wstring> candidates = {inFolder(programFolder()), inFolder(systemFolder())};
    for (const std::wstring& folder : pathFolders())
        candidates.push_back(inFolder(folder));
    if (const std::wstring installed = installedFolder(); !installed.empty())
        candidates.push_back(inFolder(installed));
    for (const std::wstring& candidate : candidates) {
        if (GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // Its own folder first for what it loads beside itself.
        if (HMODULE library = LoadLibraryExW(candidate.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return library;
    }
    return nullptr;
}

}  // namespace

Firebird::IMaster* clientMaster()
{
    // Nor is the current folder searched for what the client loads by name
    // (zlib1.dll).
    SetDllDirectoryW(L"");
    HMODULE library = loadClient();
    if (!library)
        throw ClientLibraryMissing("le client Firebird (fbclient.dll) est introuvable : installez le client Firebird 3 "
                                   "ou plus récent, ou placez fbclient.dll à côté du programme.");
    using Entry = Firebird::IMaster* (*)();
    const auto entry =
        reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "fb_get_master_interface")));
    if (!entry)
        throw ClientLibraryMissing("le fbclient.dll trouvé n'est pas celui de Firebird 3 ou plus récent : installez le "
                                   "client Firebird 3 ou plus récent, ou placez son fbclient.dll à côté du programme.");
    return entry();
}

}  // namespace platform
