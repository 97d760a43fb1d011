// Reads a password on standard input and prints the line that a deployment
// keeps in oltrixq7.pwd: the password's ISO8859-1 bytes, scrambled, in base64.
#include "PasswordFile.h"

#include <exception>
#include <iostream>
#include <string>

int main()
{
    std::string password;
    if (!std::getline(std::cin, password)) {
        std::cerr << "usage: duplication-semaine-password < password\n";
        return 2;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    try {
        std::cout << passwordFileLine(password) << "\r\n";
    } catch (const std::exception& error) {
        std::cerr << "duplication-semaine-password: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
