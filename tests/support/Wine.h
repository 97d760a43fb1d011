#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace testsupport {

// The Windows tests run under Wine, on a virtual X display with no window
// manager: where windows are placed, and the fonts' exact sizes, are
// Wine's, not Windows'. Tests of those say so and skip.
inline bool runsUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace testsupport
