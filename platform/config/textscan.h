#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

// Reads a date or time text token by token, the way the class library scans such texts:
// blanks may stand before every token. A scan that fails leaves the position where it was.

namespace orvessa {

class TextScanner {
  public:
    struct Number {
        int Value;
        int Digits;
    };

    explicit TextScanner(std::string_view text) : text_(text) {}

    std::size_t Position() const { return position_; }
    void Restore(std::size_t position) { position_ = position; }
    std::string_view Rest() const { return text_.substr(position_); }
    bool AtBlank() const;
    void SkipBlanks();
    // True when only blanks are left.
    bool AtEnd();

    // Decimal digits; more than nine digits fail, as no field of a date or time has them.
    std::optional<Number> ScanNumber();
    // Exactly this text; an empty text never matches.
    bool ScanText(std::string_view literal);
    // Which of the words the text goes on with, without regard to case; the longest match
    // wins. Empty words never match.
    std::optional<std::size_t> ScanWordIgnoringCase(std::initializer_list<std::string_view> words);

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace orvessa
