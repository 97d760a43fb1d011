#pragma once

#include <string>
#include <string_view>

namespace db {

// The connection's character set is ISO8859_1; the rest of the program speaks
// UTF-8. These convert at the boundary.

std::string latin1ToUtf8(std::string_view latin1);

// Throws EncodingError when the text holds a character that ISO8859_1 lacks or is not
// valid UTF-8.
std::string utf8ToLatin1(std::string_view utf8);

// For texts that may already be UTF-8 (messages of the client library): valid
// UTF-8 is kept, anything else is read as ISO8859_1.
std::string latin1ToUtf8Lenient(std::string_view text);

}  // namespace db
