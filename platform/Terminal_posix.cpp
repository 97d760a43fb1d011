#include "platform/Terminal.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

termios shownSettings;

}  // namespace

bool inputIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

bool outputIsTerminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

EchoOff::EchoOff()
{
    termios shown{};
    if (tcgetattr(STDIN_FILENO, &shown) != 0)
        return;
    shownSettings = shown;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSANOW: hidden before the prompt shows, and nothing typed thrown away.
    restore_ = tcsetattr(STDIN_FILENO, TCSANOW, &hidden) == 0;
}

EchoOff::~EchoOff()
{
    if (restore_)
        tcsetattr(STDIN_FILENO, TCSANOW, &shownSettings);
}

void useTerminal() {}

}  // namespace platform
