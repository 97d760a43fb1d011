/*
 * Converts text between ISO8859_1 and UTF-8, one character at a time. Encoding to UTF-8 cannot
 * fail, since each Latin-1 byte is also its own code point. The way back goes through decodeUtf8,
 * which validates as it decodes and also serves the lenient variant's test.
 */
#include "db/Latin1.h"

#include "db/Errors.h"

namespace db {

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Code points 0x80 to 0xFF need two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
            // 0x29 = 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; returns the code point or -1.
long decodeUtf8(std::string_view text, size_t& i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // i moves only on success, past the whole sequence; on -1 it still points at the lead byte.
    int extra;
    long cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return -1;
    }
    if (i + extra >= text.size())
        return -1;
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80)
            return -1;
        // Each continuation byte adds six bits: C3 A9 starts at 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        if (decodeUtf8(text, i) < 0)
            return false;
    }
    return true;
}

}  // namespace

std::string utf8ToLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const long cp = decodeUtf8(utf8, i);
        if (cp < 0)
            throw EncodingError("Texte invalide : ce n'est pas de l'UTF-8");
        if (cp > 0xFF)
            throw EncodingError("Caractère absent du jeu de caractères ISO8859_1");
        out.push_back(static_cast<char>(cp));
    }
    return out;
}

// Latin-1 bytes that happen to form valid UTF-8 are kept unchanged.
std::string latin1ToUtf8Lenient(std::string_view text)
{
    return isValidUtf8(text) ? std::string(text) : latin1ToUtf8(text);
}

}  // namespace db
