/*
 * Reads a scrambled password from a file and reverses the scrambling in memory.
 */
#include "Password.h"

#include <fstream>

namespace db {

std::string unscramblePassword(std::string text)
{
    for (size_t i = text.size(); i >= 1; --i) {
        const auto code = static_cast<unsigned char>(text[i - 1]);
        // The key is twice the 1-based position, so bytes are independent of each other: 'A' (65)
        // in first place gives 65 ^ 2 = 67, 'C'.
        text[i - 1] = static_cast<char>((code ^ (2 * i)) & 0xFF);
    }
    return text;
}

std::string readScrambledPassword(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

}  // namespace db
