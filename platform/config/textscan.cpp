/*
 * Scans tokens from a string_view without copying it. Each Scan method first skips blanks, then
 * either consumes its token or restores the position it saved on entry. A failed scan therefore
 * also leaves the blanks unread.
 */
#include "platform/config/textscan.h"

#include "platform/config/casefold.h"

namespace orvessa {

namespace {

constexpr int MaxDigits = 9;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool TextScanner::AtBlank() const {
    return position_ < text_.size() && IsBlank(text_[position_]);
}

void TextScanner::SkipBlanks() {
    while (AtBlank()) {
        ++position_;
    }
}

bool TextScanner::AtEnd() {
    SkipBlanks();
    return position_ == text_.size();
}

std::optional<TextScanner::Number> TextScanner::ScanNumber() {
    const std::size_t start = position_;
    SkipBlanks();
    Number number{0, 0};
    while (position_ < text_.size() && IsDigit(text_[position_])) {
        // Stops at the tenth digit, which keeps Value within int range: nine digits reach at most
        // 999999999.
        if (++number.Digits > MaxDigits) {
            position_ = start;
            return std::nullopt;
        }
        number.Value = number.Value * 10 + (text_[position_] - '0');
        ++position_;
    }
    if (number.Digits == 0) {
        position_ = start;
        return std::nullopt;
    }
    return number;
}

bool TextScanner::ScanText(std::string_view literal) {
    const std::size_t start = position_;
    SkipBlanks();
    // Rest() is taken after the blanks are skipped; an empty literal is refused because it would
    // match anywhere.
    if (!literal.empty() && Rest().starts_with(literal)) {
        position_ += literal.size();
        return true;
    }
    position_ = start;
    return false;
}

std::optional<std::size_t> TextScanner::ScanWordIgnoringCase(
    std::initializer_list<std::string_view> words) {
    const std::size_t start = position_;
    SkipBlanks();
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    std::size_t index = 0;
    for (const std::string_view word : words) {
        // Only a strictly longer result replaces the best, so among equal results the earlier word
        // in the list wins, for example the locale's AmWord before "am".
        if (const auto length = MatchPrefixIgnoringCase(Rest(), word);
            !word.empty() && length && *length > bestLength) {
            best = index;
            bestLength = *length;
        }
        ++index;
    }
    position_ = best ? position_ + bestLength : start;
    return best;
}

}  // namespace orvessa
