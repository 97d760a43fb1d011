/*
 * Cuts a script in one pass from left to right. Line ends are first reduced to LF so that the scan
 * tests one character; the loop then skips what lies between statements, finds the terminator in
 * force, and either takes the text as a statement or, for SET TERM, changes the terminator for
 * what follows. CR LF is put back only in the statements given out.
 */
#include "duplication/ScriptSplitter.h"

#include <cctype>

namespace duplication {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isFollowChar(char c)
{
    return isBlank(c) || c == ',' || c == '-' || c == '/' || c == ';' || c == '^' || c == '}';
}

std::string toUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Lines joined by LF only: CR is dropped and put back as CR LF on output.
std::string normalise(std::string_view script)
{
    std::string out;
    out.reserve(script.size());
    for (const char c : script) {
        if (c != '\r')
            out.push_back(c);
    }
    return out;
}

std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// Position of the terminator that ends the statement starting at `from`, or
// npos when the script ends first.
size_t findTerminator(const std::string& s, size_t from, const std::string& term)
{
    size_t i = from;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        // A doubled quote needs no case of its own: 'it''s' is passed over as two quoted texts
        // side by side. One never closed runs to the end, so no terminator is found.
        if (c == '\'' || c == '"') {
            const size_t close = s.find(c, i + 1);
            i = close == std::string::npos ? n : close + 1;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            const size_t eol = s.find('\n', i);
            i = eol == std::string::npos ? n : eol;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
        } else if (!term.empty() && s.compare(i, term.size(), term) == 0) {
            const size_t after = i + term.size();
            // With ";" in force, "a; b" ends at the semicolon and "a;b" does not.
            if (after >= n || s[after] == '\n' || isFollowChar(s[after]))
                return i;
            ++i;
        } else {
            ++i;
        }
    }
    return std::string::npos;
}

}  // namespace

std::vector<std::string> splitScript(std::string_view script)
{
    const std::string s = normalise(script);
    const size_t n = s.size();
    std::string term = ";";
    std::vector<std::string> statements;
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        // Terminators left over between statements are skipped too, so ";;" gives no empty
        // statement.
        if (isBlank(c) || c == ',' || c == ';' || c == '^' || c == '}') {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            const size_t eol = s.find('\n', i);
            i = eol == std::string::npos ? n : eol + 1;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            continue;
        }

        const size_t end = findTerminator(s, i, term);
        // The last statement may lack its terminator: the rest of the script is taken.
        const size_t stop = end == std::string::npos ? n : end;
        const std::string_view text(s.data() + i, stop - i);

        // SET TERM <new> <current>: a directive, never sent to the server.
        size_t p = 0;
        auto word = [&]() {
            while (p < text.size() && isBlank(text[p]))
                ++p;
            const size_t start = p;
            while (p < text.size() && !isBlank(text[p]))
                ++p;
            return text.substr(start, p - start);
        };
        // Kept before SET TERM changes term: the directive itself ends with the old terminator,
        // and it is that length the scan must pass.
        const size_t currentTermLength = term.size();
        const std::string first = toUpper(word());
        if (first == "SET" && toUpper(word()) == "TERM") {
            // For "SET TERM ^ ;" the text stops before ";", so the third word is "^"; with no
            // third word the terminator stays.
            std::string next(word());
            if (!next.empty())
                term = next;
        } else {
            statements.push_back(withCrLf(text));
        }
        i = end == std::string::npos ? n : end + currentTermLength;
    }
    return statements;
}

}  // namespace duplication
