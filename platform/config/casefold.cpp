#include "platform/config/casefold.h"

#include <locale.h>
#include <clocale>
#include <cwctype>

#include "platform/config/unicode.h"

namespace orvessa {

namespace {

// The C.UTF-8 locale carries the full Unicode case tables even when the process runs under
// plain "C"; without it only ASCII letters fold.
locale_t UnicodeCaseLocale() {
    static const locale_t Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return Locale;
}

char32_t FoldCase(char32_t codePoint) {
    if (codePoint < 0x80) {
        return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + ('a' - 'A') : codePoint;
    }
    const locale_t locale = UnicodeCaseLocale();
    if (locale == locale_t{}) {
        return codePoint;
    }
    // Lower case of the upper case, so that variants such as the long s or the Kelvin sign
    // meet their ordinary letters.
    const wint_t upper = towupper_l(static_cast<wint_t>(codePoint), locale);
    return static_cast<char32_t>(towlower_l(upper, locale));
}

// Reads the character at position and moves past it; an invalid byte stands for itself, as a
// value that no character has.
char32_t NextFoldedCharacter(std::string_view text, std::size_t& position) {
    const Utf8Step step = DecodeUtf8Sequence(text.substr(position));
    if (step.Result != Utf8Step::Status::Valid) {
        const auto byte = static_cast<unsigned char>(text[position]);
        ++position;
        return 0xDC00 | byte;
    }
    position += step.Length;
    return FoldCase(step.CodePoint);
}

}  // namespace

std::optional<std::size_t> MatchPrefixIgnoringCase(std::string_view text, std::string_view prefix) {
    std::size_t textPosition = 0;
    std::size_t prefixPosition = 0;
    while (prefixPosition < prefix.size()) {
        if (textPosition >= text.size() || NextFoldedCharacter(text, textPosition) !=
                                               NextFoldedCharacter(prefix, prefixPosition)) {
            return std::nullopt;
        }
    }
    return textPosition;
}

std::u32string FoldedText(std::string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        folded.push_back(NextFoldedCharacter(text, position));
    }
    return folded;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return MatchPrefixIgnoringCase(a, b) == a.size();
}

}  // namespace orvessa
