/*
 * Tells whether standard input and output are consoles, turns typed echo off for an EchoOff's
 * lifetime, and ties the program to its parent's console in UTF-8. The checks rest on
 * GetConsoleMode, which fails for files and pipes.
 */
#include "platform/Terminal.h"

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace platform {

bool inputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool outputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

EchoOff::EchoOff()
{
    DWORD mode = 0;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(input, &mode))
        return;
    shown_ = mode;
    restore_ = SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
}

EchoOff::~EchoOff()
{
    if (restore_)
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(shown_));
}

void useTerminal()
{
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    // Output redirected to a file or pipe already has a handle and keeps it; the parent's console
    // is attached only when there is none.
    if (unset(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
        if (unset(STD_INPUT_HANDLE))
            std::freopen("CONIN$", "r", stdin);
    }
    // The code pages belong to the console, which outlives the program:
    // what it had comes back at exit.
    static const UINT outputPage = GetConsoleOutputCP();
    static const UINT inputPage = GetConsoleCP();
    // A page of 0 means no console, so there is nothing to switch or put back.
    if (outputPage != 0 && inputPage != 0 && (outputPage != CP_UTF8 || inputPage != CP_UTF8)) {
        SetConsoleOutputCP(CP_UTF8);
        SetConsoleCP(CP_UTF8);
        // atexit takes a plain function pointer, so the lambda can capture nothing; the static
        // pages need no capture.
        std::atexit([] {
            SetConsoleOutputCP(outputPage);
            SetConsoleCP(inputPage);
        });
    }
}

}  // namespace platform
