#pragma once

#include <string>

namespace platform {

// The name a debugger shows for the calling thread (15 characters kept).
void nameThisThread(const std::string& name);

}  // namespace platform
