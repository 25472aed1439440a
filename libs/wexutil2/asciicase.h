#pragma once

// Case changes that touch only the ASCII letters: every other character, accented letters
// included, stays as it is.

#include <string>
#include <string_view>

namespace wexutil {

template <typename Char>
constexpr bool IsAsciiLower(Char c) {
    return c >= 'a' && c <= 'z';
}

template <typename Char>
constexpr Char AsciiUpper(Char c) {
    return IsAsciiLower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
constexpr Char AsciiLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
std::basic_string<Char> AsciiUpperCase(std::basic_string_view<Char> text) {
    std::basic_string<Char> upper(text);
    for (Char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

}  // namespace wexutil
