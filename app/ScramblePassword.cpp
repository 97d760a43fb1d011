// Makes the line that a deployment keeps in oltrixq7.pwd: the password's
// ISO8859-1 bytes, scrambled, in base64, written on standard output or, with
// --fichier, as the file itself. On a terminal it asks for the password
// without showing it, twice; otherwise it reads the first line of standard
// input.
#include "platform/Terminal.h"
#include "engine/settings/ConnectionSettings.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/PasswordFileWriter.h"
#include "engine/texts/ProgramTexts.h"
#include "engine/terminal/TerminalInput.h"
#include "db/Wipe.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

// Errors and the confirmation go to standard error, so that redirected output holds just the
// password line. The exit code is 2 for a wrong command line and 1 when the password is not read,
// not confirmed, empty or not written.
int main(int argc, char** argv)
{
    namespace T = ProgramTexts;
    platform::useTerminal();
    std::string file;
    std::string group;
    std::string user;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << T::kPasswordHelperUsage;
            return 0;
        }
        if (option == "--fichier" || option == "--groupe" || option == "--utilisateur") {
            // An empty value counts as a missing one. The bound is tested first, then the value is
            // consumed with ++i, so the loop does not take it for an option. Of an option given
            // twice, the last value holds.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << T::optionWithoutValue(option) << "\n\n" << T::kPasswordHelperUsage;
                return 2;
            }
            (option == "--fichier" ? file : option == "--groupe" ? group : user) = argv[++i];
            continue;
        }
        std::cerr << T::unknownOption(option) << "\n\n" << T::kPasswordHelperUsage;
        return 2;
    }
    // Tested after the loop, so that --groupe may come before --fichier.
    if (!group.empty() && file.empty()) {
        std::cerr << T::kGroupWithoutFile << "\n\n" << T::kPasswordHelperUsage;
        return 2;
    }
    // The name is used in the prompt and in the final message; it goes neither into the line nor
    // to writePasswordFile().
    const std::optional<std::string> named = databaseUserNamed(user);
    if (!named) {
        std::cerr << T::userOptionNotValid(user) << "\n\n" << T::kPasswordHelperUsage;
        return 2;
    }
    std::string password;
    if (platform::inputIsTerminal()) {
        std::string again;
        if (!askHidden(T::passwordPrompt(*named).c_str(), password) || !askHidden(T::kPasswordConfirmation, again)) {
            std::cerr << T::kPasswordNotRead << "\n";
            return 1;
        }
        // The comparison is kept so that the second copy is wiped whichever way it turns out.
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
    // getline() drops the line feed alone: input of "abc\r\n" leaves "abc\r", which becomes "abc"
    // here.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    // Tested after the trim, so that a line holding just a carriage return is refused too.
    if (password.empty()) {
        std::cerr << T::kPasswordIsEmpty << "\n";
        return 1;
    }
    try {
        if (file.empty()) {
            std::cout << passwordFileLine(password) << "\r\n";
        } else {
            writePasswordFile(file, password, group);
            std::cerr << T::passwordWritten(file, group, *named) << "\n";
        }
    } catch (const std::exception& error) {
        // Both ways out of the try block wipe the password: here before the message, below on
        // success.
        db::wipe(password);
        std::cerr << "duplication-semaine-password : " << error.what() << "\n";
        return 1;
    }
    db::wipe(password);
    return 0;
}
