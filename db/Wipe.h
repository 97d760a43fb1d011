#pragma once

#include <string>
#include <vector>

namespace db {

// Overwrites a secret in place before it is freed, so that it does not stay
// in the program's memory; the compiler may not leave the writes out.
inline void wipe(std::string& secret)
{
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

inline void wipe(std::vector<unsigned char>& secret)
{
    volatile unsigned char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

}  // namespace db
