#pragma once

#include <string>

namespace config {

// A settings file read whole, as text.
struct TextFile {
    enum class State { Missing, Read, NotAFile, NoPermission, Unreadable, NotText };
    State state = State::Missing;
    // UTF-8: a file with a UTF-8 or UTF-16 byte-order mark is read as it says;
    // one without, as UTF-8 when it is valid UTF-8, otherwise in the
    // single-byte code page Windows editors write.
    std::string text;
};

// Reads the file; what went wrong, if anything, is in its state.
TextFile readTextFile(const std::string& path);

}  // namespace config
