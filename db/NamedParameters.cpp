/*
 * Scans SQL text once from left to right and rewrites named markers as positional ones. Quoted
 * runs and comments are copied whole, so a colon inside them never counts as a marker. Names are
 * collected in marker order, repeats included, which lets a caller match the nth name to the nth
 * "?".
 */
#include "db/NamedParameters.h"

#include <cctype>

namespace db {

namespace {

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

ParsedStatement parseNamedParameters(std::string_view sql)
{
    ParsedStatement out;
    out.sql.reserve(sql.size());
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        const char c = sql[i];
        // An unterminated quote or block comment runs to the end of the text and is copied as it
        // stands.
        if (c == '\'' || c == '"') {
            // Quoted text or identifier; a doubled quote stays inside.
            const size_t start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.sql.append(sql.substr(start, i - start));
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The newline is not consumed here; the next turn of the loop copies it, so the
            // comment still ends.
            const size_t end = sql.find('\n', i);
            const size_t stop = end == std::string_view::npos ? n : end;
            out.sql.append(sql.substr(i, stop - i));
            i = stop;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            const size_t stop = end == std::string_view::npos ? n : end + 2;
            out.sql.append(sql.substr(i, stop - i));
            i = stop;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            std::string name(sql.substr(i + 1, j - i - 1));
            for (char& ch : name)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // "a = :id or b = :ID" becomes "a = ? or b = ?" with the names ID and ID.
            out.names.push_back(std::move(name));
            out.sql.push_back('?');
            i = j;
        } else {
            out.sql.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace db
