#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvessa {

// Converts the whole text to a signed 32-bit integer: optional leading blanks, an optional
// sign, then decimal digits or a hexadecimal number introduced by "$", "x", "X", "0x" or
// "0X". Hexadecimal takes up to eight significant digits as a 32-bit pattern ("$FFFFFFFF" is
// -1, leading zeros do not count) and a sign before it negates that pattern ("-$10" is -16).
// Anything else fails: an empty text, a prefix without digits, any other character (also a
// trailing blank), a decimal value outside the 32-bit range.
std::optional<std::int32_t> StrToInt(std::string_view text);

}  // namespace orvessa
