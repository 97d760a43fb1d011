#pragma once

#include <string>

namespace platform {

// The operating system's name of the user running the program, in UTF-8;
// empty when it cannot be told.
std::string userName();

}  // namespace platform
