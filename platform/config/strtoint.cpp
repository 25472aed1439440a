/*
 * Parses a whole text as a signed 32-bit integer. StrToInt strips leading blanks and a sign, then
 * lets the prefix choose between decimal and hexadecimal. Decimal builds a magnitude in 64 bits
 * and stops once it leaves the 32-bit range. HexPattern builds an unsigned bit pattern that the
 * sign then negates with wrap-around.
 */
#include "platform/config/strtoint.h"

#include <limits>

namespace orvessa {

namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character, which
// HexPattern takes as failure.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of a hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return 1;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return 2;
    }
    return 0;
}

std::optional<std::uint32_t> HexPattern(std::string_view digits) {
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        // A set top nibble means the next shift would push a ninth significant digit out. Leading
        // zeros keep it clear, so "$00000000FF" still gives 255.
        if (digit < 0 || (pattern & 0xF0000000u) != 0) {
            return std::nullopt;
        }
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

std::optional<std::int32_t> Decimal(std::string_view digits, bool negative) {
    // One past the int32 maximum, so that the magnitude of "-2147483648" is accepted; a positive
    // value of that size is turned away below.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> StrToInt(std::string_view text) {
    const std::size_t firstNonBlank = text.find_first_not_of(" \t");
    text.remove_prefix(firstNonBlank == std::string_view::npos ? text.size() : firstNonBlank);

    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    const std::size_t prefixLength = HexPrefixLength(text);
    text.remove_prefix(prefixLength);
    // An empty rest covers an empty text, a lone sign and a prefix without digits such as "-$".
    if (text.empty()) {
        return std::nullopt;
    }
    if (prefixLength == 0) {
        return Decimal(text, negative);
    }
    const std::optional<std::uint32_t> pattern = HexPattern(text);
    if (!pattern) {
        return std::nullopt;
    }
    // Two's complement on the unsigned pattern: the negation wraps as the 32-bit pattern does.
    return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
}

}  // namespace orvessa
