#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 coding for the readers of outside text: files may hold anything, so every byte
// sequence has a defined outcome.

namespace orvessa {

struct Utf8Step {
    enum class Status { Valid, Invalid, Incomplete };
    Status Result;
    char32_t CodePoint;  // meaningful only when Valid
    std::size_t Length;  // bytes taken by a valid sequence
};

// Decodes the UTF-8 sequence at the start of bytes (which must not be empty). Overlong forms,
// surrogates and values above U+10FFFF are invalid. Incomplete means that bytes end inside a
// sequence that could still turn out valid.
Utf8Step DecodeUtf8Sequence(std::string_view bytes);

// Appends the UTF-8 form of a code point; a value that is no character is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The character that a single byte stands for in the Windows ANSI code page 1252, the usual
// encoding of configuration files written on Windows without a byte order mark.
char32_t Windows1252ToUnicode(std::uint8_t byte);

// Number of bytes in the first maxChars characters of valid UTF-8 text.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxChars);

}  // namespace orvessa
