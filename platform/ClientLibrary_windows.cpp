#include "platform/ClientLibrary.h"

#include <string>
#include <windows.h>

namespace platform {

namespace {

// Where Firebird's own installer says its instance lives.
std::wstring installedClient()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances", L"DefaultInstance",
                     RRF_RT_REG_SZ, nullptr, folder, &size) != ERROR_SUCCESS)
        return {};
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path + L"fbclient.dll";
}

}  // namespace

Firebird::IMaster* clientMaster()
{
    HMODULE library = LoadLibraryW(L"fbclient.dll");
    if (!library) {
        const std::wstring installed = installedClient();
        if (!installed.empty())
            library = LoadLibraryExW(installed.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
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
