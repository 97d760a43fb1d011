#include "engine/terminal/TerminalInput.h"

#include "platform/Terminal.h"

#include <iostream>

bool askHidden(const char* prompt, std::string& line)
{
    bool read = false;
    {
        // Hidden before the prompt shows, and nothing typed thrown away: what
        // is typed as soon as the prompt appears, or ahead for the next
        // question, is read, never shown.
        const platform::EchoOff hidden;
        std::cerr << prompt << std::flush;
        read = static_cast<bool>(std::getline(std::cin, line));
    }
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
