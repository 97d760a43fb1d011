#pragma once

#include <cstdint>
#include <string>

namespace config {

// The most a settings file and a password file may hold: far more than any
// real one.
inline constexpr std::uintmax_t kLargestSettings = std::uintmax_t{1024} * 1024;
inline constexpr std::uintmax_t kLargestPassword = 4096;

// A settings file read whole, as text.
struct TextFile {
    // BrokenLink: a symbolic link that leads nowhere (dangling, a loop);
    // TooLarge: more bytes than any such file holds, not read.
    enum class State { Missing, Read, NotAFile, NoPermission, Unreadable, NotText, BrokenLink, TooLarge };
    State state = State::Missing;
    // UTF-8: a file with a UTF-8 or UTF-16 byte-order mark is read as it says;
    // one without, as UTF-8 when it is valid UTF-8, otherwise in the
    // single-byte code page Windows editors write.
    std::string text;
};

// Reads the file, at most `largest` bytes of it (a larger one is refused
// unread); what went wrong, if anything, is in its state. Only a path that
// names nothing at all is missing: a link that cannot be followed is not.
TextFile readTextFile(const std::string& path, std::uintmax_t largest = kLargestSettings);

// Whether anything stands at that path, a broken link or one that cannot be
// looked at included: only "nothing there" is false.
bool somethingAt(const std::string& path);

// Whether those bytes are UTF-8 text throughout (ASCII included).
bool isUtf8(const std::string& bytes);

}  // namespace config
