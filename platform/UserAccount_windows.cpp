/*
 * Fetches the account name as wide text in a fixed buffer, then converts it through utf8Of.
 */
#include "platform/UserAccount.h"

#include "platform/Utf8.h"

#include <windows.h>

namespace platform {

std::string userName()
{
    wchar_t name[257] = {};
    DWORD size = 257;
    return GetUserNameW(name, &size) ? utf8Of(name) : std::string();
}

}  // namespace platform
