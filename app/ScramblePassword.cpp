// Reads a password on standard input and prints the scrambled text that a
// deployment keeps in oltrixq7.pwd. The rule is its own inverse.
#include "Password.h"

#include <iostream>
#include <string>

int main()
{
    std::string password;
    if (!std::getline(std::cin, password)) {
        std::cerr << "usage: scramble-password < password\n";
        return 2;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    std::cout << db::unscramblePassword(password) << "\r\n";
    return 0;
}
