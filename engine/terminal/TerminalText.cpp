/*
 * Walks UTF-8 text byte by byte, copying what may be shown and putting one "?" for each control
 * character.
 */
#include "engine/terminal/TerminalText.h"

std::string printable(std::string_view text, bool keepLineBreaks)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' && keepLineBreaks) {
            out += '\n';
        } else if (byte < 0x20 || byte == 0x7F) {
            out += '?';
        } else if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            out += '?';  // a C1 control, as UTF-8
            // The second byte goes with the first: C2 9B gives one "?", not two.
            ++at;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
