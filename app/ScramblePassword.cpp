// Writes the line that a deployment keeps in oltrixq7.pwd: the password's
// ISO8859-1 bytes, scrambled, in base64. On a terminal it asks for the
// password without showing it, twice; otherwise it reads the first line of
// standard input.
#include "PasswordFile.h"
#include "SettingsTexts.h"
#include "Wipe.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One line typed on the terminal, not shown.
bool askHidden(const char* prompt, std::string& line)
{
    termios shown {};
    const bool terminal = tcgetattr(STDIN_FILENO, &shown) == 0;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Hidden before the prompt shows, and nothing typed thrown away: what is
    // typed as soon as the prompt appears, or ahead for the confirmation, is
    // read, never shown.
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::cerr << prompt << std::flush;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    std::cerr << "\n";
    return read;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
            std::cout << SettingsTexts::kPasswordHelperUsage;
            return 0;
        }
        std::cerr << SettingsTexts::unknownOption(argv[1]) << "\n\n" << SettingsTexts::kPasswordHelperUsage;
        return 2;
    }
    std::string password;
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!askHidden(SettingsTexts::kPasswordPrompt, password) ||
            !askHidden(SettingsTexts::kPasswordConfirmation, again)) {
            std::cerr << SettingsTexts::kPasswordNotRead << "\n";
            return 1;
        }
        const bool same = password == again;
        db::wipe(again);
        if (!same) {
            db::wipe(password);
            std::cerr << SettingsTexts::kPasswordsDiffer << "\n";
            return 1;
        }
    } else if (!std::getline(std::cin, password)) {
        std::cerr << SettingsTexts::kPasswordNotReadFromInput << "\n\n" << SettingsTexts::kPasswordHelperUsage;
        return 1;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        std::cerr << SettingsTexts::kPasswordIsEmpty << "\n";
        return 1;
    }
    try {
        std::cout << passwordFileLine(password) << "\r\n";
    } catch (const std::exception& error) {
        db::wipe(password);
        std::cerr << "duplication-semaine-password : " << error.what() << "\n";
        return 1;
    }
    db::wipe(password);
    return 0;
}
