/*
 * Reads a file whole and delivers its text as UTF-8, or a state saying why it could not. The
 * checks run from the name, through the kind of file and its size, to the content, and the first
 * that fails decides the state. The encoding is then settled by byte-order mark, next by whether
 * the bytes pass as UTF-8, and last by taking each byte as one character.
 */
#include "config/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace config {

namespace {

// Each continuation byte carries six bits and the lead byte the rest: U+20AC becomes E2 82 AC.
// Surrogate codes are not checked here; fromUtf16() combines or refuses them beforehand.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// False when the bytes are not UTF-16 text.
bool fromUtf16(const std::string& bytes, bool littleEndian, std::string& out)
{
    // An even size is what lets unit() read the byte after any even position.
    if (bytes.size() % 2 != 0)
        return false;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    };
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        char32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 2 >= bytes.size())
                return false;
            const char32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half of the pair brings ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step below skips the second half, already used.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        // A zero character marks the content as something other than text.
        if (code == 0)
            return false;
        appendUtf8(out, code);
    }
    return true;
}

// True when the bytes are UTF-8 throughout (ASCII included).
bool validUtf8(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The top bits of the lead byte give the length of the sequence; a continuation byte in
        // the lead position gives 0 and is refused.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The second test refuses a sequence cut off by the end of the text and keeps the loop
        // below within bounds.
        if (length == 0 || at + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

bool somethingAt(const std::string& path)
{
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link counts as something there.
    // An error other than absence, such as a directory that may not be searched, counts so too,
    // which lets readTextFile() report more than a missing file.
    const auto entry = std::filesystem::symlink_status(path, error);
    if (error)
        return error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
    return std::filesystem::exists(entry);
}

TextFile readTextFile(const std::string& path, std::uintmax_t largest)
{
    TextFile file;
    if (!somethingAt(path))
        return file;
    std::error_code error;
    // This call follows links, unlike the one in somethingAt(); the difference between the two is
    // what reveals a broken link.
    const auto status = std::filesystem::status(path, error);
    if (error == std::errc::permission_denied) {
        file.state = TextFile::State::NoPermission;
        return file;
    }
    if (!std::filesystem::exists(status)) {
        // The name is there, but leads nowhere: a dangling link, or a loop.
        file.state = TextFile::State::BrokenLink;
        return file;
    }
    if (!std::filesystem::is_regular_file(status)) {
        file.state = TextFile::State::NotAFile;
        return file;
    }
    // On failure file_size returns the largest possible number, hence the test of error; the file
    // then goes on to be opened, and the read decides.
    if (std::filesystem::file_size(path, error) > largest && !error) {
        file.state = TextFile::State::TooLarge;
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.state = errno == EACCES ? TextFile::State::NoPermission : TextFile::State::Unreadable;
        return file;
    }
    // Bounded as the size said, should the file grow meanwhile.
    std::string bytes(static_cast<std::size_t>(largest) + 1, '\0');
    // One byte more than allowed is asked for, so a file over the limit shows itself: with a limit
    // of 10, receiving 11 bytes means too large. A shorter file sets the stream's fail bit, which
    // is normal here, so only bad() is tested.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        file.state = TextFile::State::Unreadable;
        return file;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > largest) {
        file.state = TextFile::State::TooLarge;
        return file;
    }
    file.state = TextFile::State::Read;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        file.text = bytes.substr(3);
    } else if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
        // The mark FF FE means the low byte comes first, FE FF the high byte.
        if (!fromUtf16(bytes.substr(2), bytes[0] == '\xFF', file.text))
            file.state = TextFile::State::NotText;
        return file;
    } else if (validUtf8(bytes)) {
        // What editors write on Linux; a text in a Windows code page with an
        // accented letter is never valid UTF-8.
        file.text = bytes;
    } else {
        // Each byte becomes the character of the same number: E9 turns into U+00E9, written C3 A9.
        for (const char c : bytes)
            appendUtf8(file.text, static_cast<unsigned char>(c));
    }
    // Zero bytes pass validUtf8(), so they are caught here, for instance in UTF-16 text without a
    // byte-order mark, where plain letters carry a zero byte.
    if (file.text.find('\0') != std::string::npos)
        file.state = TextFile::State::NotText;
    return file;
}

bool isUtf8(const std::string& bytes)
{
    return validUtf8(bytes);
}

}  // namespace config
