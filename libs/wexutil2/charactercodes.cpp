/*
 * Turns text into a string of decimal character codes and back again. ChartoCode writes the number
 * of each UTF-16 unit and pads it with leading zeros through FillZeros. CodetoChar reads its input
 * in consecutive groups of kCodeWidth characters and converts each one with GroupValue. Any group
 * without an integer value makes the whole result empty.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "libs/wexutil2/wexutil.h"
#include "platform/config/strtoint.h"

namespace {

constexpr std::size_t kCodeWidth = 3;

std::u16string AsciiToText(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A group of characters read as a class library integer; no integer when it holds anything
// beyond ASCII, which no integer form uses.
std::optional<std::int32_t> GroupValue(std::u16string_view group) {
    std::string ascii;
    for (const char16_t c : group) {
        if (c > 0x7F) {
            return std::nullopt;
        }
        ascii += static_cast<char>(c);
    }
    return orvessa::StrToInt(ascii);
}

}  // namespace

std::u16string TWexUtil::FillZeros(const std::u16string& intext, int maxlength,
                                   bool leading) const {
    // Nothing is padded when the width is not positive or the text already reaches it; a longer
    // text comes back whole and is never cut.
    if (maxlength <= 0 || intext.size() >= static_cast<std::size_t>(maxlength)) {
        return intext;
    }
    const std::u16string zeros(static_cast<std::size_t>(maxlength) - intext.size(), u'0');
    // For "7" with width 3, leading padding gives "007" and trailing padding gives "700".
    return leading ? zeros + intext : intext + zeros;
}

std::u16string TWexUtil::ChartoCode(const std::u16string& input) const {
    std::u16string codes;
    for (const char16_t c : input) {
        // 'A' (65) becomes "065". Codes of four or five digits are longer than the width and stay
        // as they are.
        codes += FillZeros(AsciiToText(std::to_string(static_cast<unsigned>(c))),
                           static_cast<int>(kCodeWidth), true);
    }
    return codes;
}

std::u16string TWexUtil::CodetoChar(const std::u16string& input) const {
    std::u16string characters;
    const std::u16string_view codes(input);
    for (std::size_t start = 0; start < codes.size(); start += kCodeWidth) {
        // The last group may hold fewer than three characters, because substr stops at the end of
        // the input.
        const std::optional<std::int32_t> value = GroupValue(codes.substr(start, kCodeWidth));
        if (!value) {
            return {};
        }
        // Modulo 65536, negative values included: the low 16 bits of the 32-bit pattern.
        characters += static_cast<char16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu);
    }
    return characters;
}
