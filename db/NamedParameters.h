#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// The server takes positional "?" markers; the tool writes ":name". This turns
// one into the other, leaving quoted text and comments alone.
struct ParsedStatement {
    std::string sql;                 // with "?" in place of each ":name"
    std::vector<std::string> names;  // upper-cased name of each marker, in order
};

ParsedStatement parseNamedParameters(std::string_view sql);

}  // namespace db
