#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Comparison of UTF-8 texts without regard to case, the way names in configuration files and
// the am/pm words are matched. Every character is compared in its folded form from the C
// library's Unicode tables, whatever locale the process runs under, so "ÄRA" equals "ära".
// Bytes that are not valid UTF-8 equal only themselves.

namespace orvessa {

bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The text's characters in their folded form, for matching and sorting without regard to case;
// an invalid byte becomes a value that no character has.
std::u32string FoldedText(std::string_view text);

// When text begins with prefix (without regard to case), the number of bytes of text that
// the match covers.
std::optional<std::size_t> MatchPrefixIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace orvessa
