#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace config {

// Text to a 32-bit signed integer: blanks first, one optional sign, then
// decimal digits or a hexadecimal number introduced by $, x, X, 0x or 0X;
// nothing may follow. Decimal must fit the range; hexadecimal takes at most
// eight significant digits read as a 32-bit pattern. Empty when unreadable.
std::optional<std::int32_t> parseInteger(std::string_view text);

}  // namespace config
