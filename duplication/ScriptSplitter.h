#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duplication {

// Splits an SQL script into statements. ";" ends a statement until SET TERM
// changes the terminator; quoted text and comments never end one; a
// terminator counts only when a blank, one of , - / ; ^ } or the end of its
// line follows it. Statement lines are joined by CR LF.
std::vector<std::string> splitScript(std::string_view script);

}  // namespace duplication
