#include "platform/ThreadName.h"

#include <windows.h>

namespace platform {

void nameThisThread(const std::string& name)
{
    // Windows 10's; looked up, since older systems and Wine may lack it.
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto describe = reinterpret_cast<Describe>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (!describe)
        return;
    const std::wstring wide(name.begin(),
                            name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(name.size(), 15)));
    describe(GetCurrentThread(), wide.c_str());
}

}  // namespace platform
