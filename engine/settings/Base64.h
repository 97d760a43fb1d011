#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648, "+" and "/", "=" padding).
std::string toBase64(std::string_view bytes);
// Empty when the text is not base64; the padding may be left out.
std::optional<std::string> fromBase64(std::string_view text);
