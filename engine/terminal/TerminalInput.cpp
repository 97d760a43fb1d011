#include "engine/terminal/TerminalInput.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

bool askHidden(const char* prompt, std::string& line)
{
    termios shown{};
    const bool terminal = tcgetattr(STDIN_FILENO, &shown) == 0;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Hidden before the prompt shows, and nothing typed thrown away: what is
    // typed as soon as the prompt appears, or ahead for the next question, is
    // read, never shown.
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::cerr << prompt << std::flush;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    std::cerr << "\n";
    if (read && !line.empty() && line.back() == '\r')
        line.pop_back();
    return read;
}

bool askShown(const char* prompt, std::string& line)
{
    std::cerr << prompt << std::flush;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (read && !line.empty() && line.back() == '\r')
        line.pop_back();
    return read;
}
