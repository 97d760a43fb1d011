#pragma once

#include <stdexcept>

// A settings or password file the tool cannot use; the message names the
// file and says what is wrong, in French.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
