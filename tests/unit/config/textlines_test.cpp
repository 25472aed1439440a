/*
 * Tests TextLineReader by writing bytes to a file and collecting every line Next yields. The cases
 * cover the three line-end forms, UTF-8 with or without a mark, and both UTF-16 byte orders. They
 * also cover the Windows-1252 fallback for invalid UTF-8, replacement of broken UTF-16, text split
 * across a buffer refill, and the cut-off of lines longer than MaxLineBytes.
 */
#include "platform/config/textlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

using testing::TempFolder;

// Next fills line and returns false once the file is exhausted; each line is copied out before the
// next call reuses the string.
std::vector<std::string> ReadLines(const std::string& path) {
    TextLineReader reader(path);
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) {
        lines.push_back(line);
    }
    return lines;
}

// UTF-16 of a text made of ASCII and the few characters the tests use.
std::string Utf16(std::u16string_view text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

TEST(TextLineReaderTest, SplitsAtEveryKindOfLineEnd) {
    const TempFolder dir;
    struct LinesCase {
        std::string_view Bytes;
        std::vector<std::string> Lines;
    };
    // CR, LF and CRLF each end a line, and a final line end adds no empty line. A CR followed by
    // CRLF counts as two ends.
    const LinesCase cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"x", {"x"}},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(ReadLines(dir.Write("lines.txt", c.Bytes)), c.Lines) << c.Bytes;
    }
}

TEST(TextLineReaderTest, DecodesEachEncodingIntoUtf8) {
    const TempFolder dir;
    const std::vector<std::string> expected = {"[Küche]", "Zeit=8:00 €", "emoji=😀"};
    const std::u16string text = u"[Küche]\r\nZeit=8:00 €\r\nemoji=😀\r\n";
    struct EncodingCase {
        std::string_view Name;
        std::string Bytes;
    };
    const EncodingCase cases[] = {
        {"UTF-8", "[Küche]\r\nZeit=8:00 €\r\nemoji=😀\r\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[Küche]\r\nZeit=8:00 €\r\nemoji=😀\r\n"},
        {"UTF-16 LE", Utf16(text, true)},
        {"UTF-16 BE", Utf16(text, false)},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(ReadLines(dir.Write("encoded.ini", c.Bytes)), expected) << c.Name;
    }
}

TEST(TextLineReaderTest, BytesThatAreNotUtf8AreReadAsWindows1252) {
    const TempFolder dir;
    // The lone é and 0x80 are single Windows-1252 bytes, and the cut-off three-byte sequence at
    // the end of the file falls back byte by byte.
    EXPECT_EQ(ReadLines(dir.Write("ansi.ini", "caf\xE9 \x80\n\xE2\x82")),
              (std::vector<std::string>{"café €", "â‚"}));
    // Overlong forms and encoded surrogates are not UTF-8 either.
    EXPECT_EQ(ReadLines(dir.Write("ansi.ini", "\xC0\xAF|\xED\xA0\x80")),
              (std::vector<std::string>{"À¯|í\u00A0€"}));
}

TEST(TextLineReaderTest, BrokenUtf16BecomesReplacementCharacters) {
    const TempFolder dir;
    const std::u16string text = {u'a', 0xD800, u'b', 0xDC00, u'c', 0xD83D};
    // The appended odd byte leaves the final high surrogate without a partner. The expected text
    // holds exactly three replacement characters, so that dangling byte adds none of its own.
    EXPECT_EQ(ReadLines(dir.Write("broken.ini", Utf16(text, true) + "\x41")),
              (std::vector<std::string>{"a\uFFFDb\uFFFDc\uFFFD"}));
}

TEST(TextLineReaderTest, CharactersAndLineEndsAcrossReadBoundaries) {
    const TempFolder dir;
    // Sweeps the second line across the place where the reader's buffer is refilled.
    for (std::size_t padding = 65'520; padding <= 65'540; ++padding) {
        const std::string first(padding, 'x');
        const std::string utf8 = first + "\r\né€😀\r\nend";
        ASSERT_EQ(ReadLines(dir.Write("sweep.txt", utf8)),
                  (std::vector<std::string>{first, "é€😀", "end"}))
            << padding;
        // Half as many UTF-16 units, plus the two-byte mark, put the line end at about the same
        // byte offset: padding 65535 gives 32767 units, and 2 + 65534 = 65536 bytes come before
        // it.
        const std::u16string wide = std::u16string(padding / 2, u'x') + u"\r\né€😀\r\nend";
        ASSERT_EQ(ReadLines(dir.Write("sweep16.txt", Utf16(wide, true))),
                  (std::vector<std::string>{std::string(padding / 2, 'x'), "é€😀", "end"}))
            << padding;
    }
}

TEST(TextLineReaderTest, AnOverlongLineKeepsItsStartInWholeCharacters) {
    const TempFolder dir;
    std::string longLine;
    // Each pass adds 3 bytes, since ä takes two in UTF-8, so the line overshoots MaxLineBytes by
    // about 3000 bytes.
    for (std::size_t i = 0; i < TextLineReader::MaxLineBytes / 3 + 1000; ++i) {
        longLine += "aä";
    }
    const std::vector<std::string> lines =
        ReadLines(dir.Write("long.txt", longLine + "\nnext=1\n"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), TextLineReader::MaxLineBytes);
    EXPECT_GE(lines[0].size(), TextLineReader::MaxLineBytes - 1);
    EXPECT_EQ(lines[0], longLine.substr(0, lines[0].size()));
    // 0xC3 is the lead byte of ä, so this shows the cut does not leave half a character at the
    // end.
    EXPECT_NE(static_cast<unsigned char>(lines[0].back()), 0xC3);
    // The rest of the overlong line is dropped rather than returned as an extra line.
    EXPECT_EQ(lines[1], "next=1");
}

TEST(TextLineReaderTest, WhatIsNoReadableFileReadsAsEmpty) {
    const TempFolder dir;
    EXPECT_TRUE(ReadLines((dir.Path() / "missing.ini").string()).empty());
    EXPECT_TRUE(ReadLines(dir.Path().string()).empty());
}

}  // namespace
}  // namespace orvessa
