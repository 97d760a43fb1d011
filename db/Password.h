#pragma once

#include <string>

namespace db {

// The connection password is kept scrambled by the deployment. The rule is its
// own inverse: applied to a password it gives the text a deployment stores.
std::string unscramblePassword(std::string scrambled);

// The first line of the password file (trailing CR/LF dropped); the empty text
// when the file is missing or unreadable, which the server then refuses.
std::string readScrambledPassword(const std::string& path);

inline constexpr const char* kPasswordFileName = "oltrixq7.pwd";

}  // namespace db
