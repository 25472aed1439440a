/*
 * Encodes and decodes UTF-8 so that every byte sequence has an outcome. DecodeUtf8Sequence reads
 * one sequence through a lead-byte description that fixes its length, the allowed range of its
 * second byte and the payload bits of the lead. AppendUtf8 writes a code point back and replaces
 * non-characters with U+FFFD. Windows1252ToUnicode maps one byte for text that is not UTF-8, and
 * Utf8PrefixLength measures a prefix limited by a character count.
 */
#include "platform/config/unicode.h"

#include <array>

namespace orvessa {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The admissible range of the second byte depends on the first, which is how overlong forms,
// surrogates and values beyond U+10FFFF are kept out.
struct LeadByte {
    std::size_t Length;
    std::uint8_t SecondMin;
    std::uint8_t SecondMax;
    char32_t Bits;
};

bool ReadLeadByte(std::uint8_t byte, LeadByte& lead) {
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads start at C2.
    // Continuation bytes, C0, C1 and F5 and above reach the final branch.
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {2, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
    } else if (byte == 0xE0) {
        // After E0 the second byte must be A0 or more, which keeps out three-byte forms of values
        // below U+0800.
        lead = {3, 0xA0, 0xBF, 0};
    } else if (byte == 0xED) {
        // After ED the second byte stops at 9F, which keeps out U+D800 to U+DFFF.
        lead = {3, 0x80, 0x9F, 0xD};
    } else if (byte >= 0xE1 && byte <= 0xEF) {
        lead = {3, 0x80, 0xBF, static_cast<char32_t>(byte & 0x0F)};
    } else if (byte == 0xF0) {
        // F0 needs a second byte of 90 or more to shut out overlong forms, and F4 stops at 8F so
        // nothing passes U+10FFFF.
        lead = {4, 0x90, 0xBF, 0};
    } else if (byte >= 0xF1 && byte <= 0xF3) {
        lead = {4, 0x80, 0xBF, static_cast<char32_t>(byte & 0x07)};
    } else if (byte == 0xF4) {
        lead = {4, 0x80, 0x8F, 4};
    } else {
        return false;
    }
    return true;
}

}  // namespace

Utf8Step DecodeUtf8Sequence(std::string_view bytes) {
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first < 0x80) {
        return {Utf8Step::Status::Valid, first, 1};
    }
    LeadByte lead{};
    if (!ReadLeadByte(first, lead)) {
        return {Utf8Step::Status::Invalid, 0, 0};
    }
    char32_t codePoint = lead.Bits;
    // Short input is Incomplete only when every byte so far was acceptable; a bad byte before the
    // end makes it Invalid.
    for (std::size_t i = 1; i < lead.Length; ++i) {
        if (i >= bytes.size()) {
            return {Utf8Step::Status::Incomplete, 0, 0};
        }
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        const bool inRange =
            i == 1 ? byte >= lead.SecondMin && byte <= lead.SecondMax : IsContinuation(byte);
        if (!inRange) {
            return {Utf8Step::Status::Invalid, 0, 0};
        }
        // For example C3 A9: the bits 0x03 shifted by 6, combined with 0x29, give U+00E9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return {Utf8Step::Status::Valid, codePoint, lead.Length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = ReplacementCharacter;
    }
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char32_t Windows1252ToUnicode(std::uint8_t byte) {
    // 0x80 to 0x9F differ from Latin-1; the five unassigned places keep their Latin-1 value.
    static constexpr std::array<char32_t, 32> HighControlRange = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only 0x80 to 0x9F go through the table, indexed by the byte minus 0x80; every other byte
    // already equals its code point.
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControlRange[byte - 0x80];
    }
    return byte;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxChars) {
    std::size_t position = 0;
    for (std::size_t chars = 0; chars < maxChars && position < text.size(); ++chars) {
        // Each step takes one byte and every continuation byte after it, so a character counts
        // once whatever its length; "é" costs two bytes.
        ++position;
        while (position < text.size() &&
               IsContinuation(static_cast<std::uint8_t>(text[position]))) {
            ++position;
        }
    }
    return position;
}

}  // namespace orvessa
