// Makes the line that a deployment keeps in oltrixq7.pwd: the password's
// ISO8859-1 bytes, scrambled, in base64, written on standard output or, with
// --fichier, as the file itself. On a terminal it asks for the password
// without showing it, twice; otherwise it reads the first line of standard
// input.
#include "PasswordFile.h"
#include "PasswordFileWriter.h"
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
    namespace T = SettingsTexts;
    std::string file;
    std::string group;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << T::kPasswordHelperUsage;
            return 0;
        }
        if (option == "--fichier" || option == "--groupe") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << T::optionWithoutValue(option) << "\n\n" << T::kPasswordHelperUsage;
                return 2;
            }
            (option == "--fichier" ? file : group) = argv[++i];
            continue;
        }
        std::cerr << T::unknownOption(option) << "\n\n" << T::kPasswordHelperUsage;
        return 2;
    }
    if (!group.empty() && file.empty()) {
        std::cerr << T::kGroupWithoutFile << "\n\n" << T::kPasswordHelperUsage;
        return 2;
    }
    std::string password;
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!askHidden(T::kPasswordPrompt, password) || !askHidden(T::kPasswordConfirmation, again)) {
            std::cerr << T::kPasswordNotRead << "\n";
            return 1;
        }
        const bool same = password == again;
        db::wipe(again);
        if (!same) {
            db::wipe(password);
            std::cerr << T::kPasswordsDiffer << "\n";
            return 1;
        }
    } else if (!std::getline(std::cin, password)) {
        std::cerr << T::kPasswordNotReadFromInput << "\n\n" << T::kPasswordHelperUsage;
        return 1;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        std::cerr << T::kPasswordIsEmpty << "\n";
        return 1;
    }
    try {
        if (file.empty()) {
            std::cout << passwordFileLine(password) << "\r\n";
        } else {
            writePasswordFile(file, password, group);
            std::cerr << T::passwordWritten(file, group) << "\n";
        }
    } catch (const std::exception& error) {
        db::wipe(password);
        std::cerr << "duplication-semaine-password : " << error.what() << "\n";
        return 1;
    }
    db::wipe(password);
    return 0;
}
