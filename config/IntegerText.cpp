/*
 * Turns a whole text into a 32-bit integer or nothing, in one pass from left to right: spaces,
 * sign, base marker, then digits. Any stray character, trailing blanks included, refuses the whole
 * text rather than ending the number.
 */
#include "config/IntegerText.h"

namespace config {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses texts that hold no digit, such as "", "-", "$" or "0x".
    if (i >= text.size())
        return std::nullopt;

    if (hex) {
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            // Leading zeros do not count towards the limit of eight: "$0000000001" reads as 1,
            // while "$100000000" is refused.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        // The bits are kept as they are, so "$FFFFFFFF" reads as -1 and "-$FFFFFFFF" as 1;
        // negating in unsigned arithmetic avoids signed overflow.
        auto result = static_cast<std::int32_t>(value);
        if (negative)
            result = static_cast<std::int32_t>(0u - value);
        return result;
    }

    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping here keeps the 64-bit value from overflowing on long texts. The bound is one
        // above the largest positive result so that "-2147483648" gets through; without its minus
        // sign it is refused by the range test below.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL || value < -2147483648LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace config
