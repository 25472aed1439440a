/*
 * Tests the random text helpers of TWexUtil: BuildSessionID, and the TextEnCrypt and textdecrypt
 * pair. TextEnCrypt puts an offset below 128 in front of the text and adds that offset to every
 * following code unit, wrapping modulo 65536. textdecrypt takes the offset from the low byte of
 * the first unit and subtracts it. The offset changes between calls, so each check is repeated
 * kRepetitions times.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

// Every call seeds afresh from the clock, so repeated calls meet many offsets.
constexpr int kRepetitions = 200;

// Each ID must be 50 units drawn from the digits and capital letters, and all 200 must differ,
// because the set's size must equal the number of calls.
TEST(BuildSessionIDTest, GivesFiftyDigitsOrCapitalsThatDifferFromCallToCall) {
    const std::u16string alphabet = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const TWexUtil util;
    std::set<std::u16string> ids;
    for (int call = 0; call < kRepetitions; ++call) {
        const std::u16string id = util.BuildSessionID();
        ASSERT_EQ(id.size(), 50u);
        EXPECT_EQ(id.find_first_not_of(alphabet), std::u16string::npos) << call;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRepetitions));
}

struct ShiftCase {
    const char* label;
    std::u16string text;
};

void PrintTo(const ShiftCase& shiftCase, std::ostream* out) {
    *out << shiftCase.label;
}

class TextEnCryptTest : public testing::TestWithParam<ShiftCase> {};

// The cast is needed because char16_t subtraction yields int. For example, the unit 0xFFFF with
// offset 3 is stored as 0x0002, and 0x0002 - 3 cast back gives 0xFFFF. More than one distinct
// offset across the calls shows that the offset varies.
TEST_P(TextEnCryptTest, ShiftsByTheLeadingOffsetAndDecryptsBack) {
    const TWexUtil util;
    const std::u16string& text = GetParam().text;
    std::set<char16_t> offsets;
    for (int call = 0; call < kRepetitions; ++call) {
        const std::u16string crypted = util.TextEnCrypt(text);
        ASSERT_EQ(crypted.size(), text.size() + 1);
        const char16_t offset = crypted.front();
        ASSERT_LT(offset, 128);
        offsets.insert(offset);
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(static_cast<char16_t>(crypted[i + 1] - offset), text[i])
                << "offset " << static_cast<int>(offset);
        }
        EXPECT_EQ(util.textdecrypt(crypted), text) << "offset " << static_cast<int>(offset);
    }
    EXPECT_GT(offsets.size(), 1u);
}

// The inputs force wrapping (the highest codes), include code zero, treat surrogates, whether
// paired or alone, as plain units, and cover every low byte.
INSTANTIATE_TEST_SUITE_P(Texts, TextEnCryptTest,
                         testing::Values(ShiftCase{"Empty", u""},
                                         ShiftCase{"Plain", u"Hello, World"},
                                         ShiftCase{"CodeZero", std::u16string(u"\0a\0", 3)},
                                         ShiftCase{"HighestCode", u"\xFFFF\xFFFE\xFF80"},
                                         ShiftCase{"SurrogatePair", u"x\U0001F600y"},
                                         ShiftCase{"LoneSurrogates", u"\xD800z\xDFFF"},
                                         ShiftCase{"EveryLowByte",
                                                   [] {
                                                       std::u16string all;
                                                       // The loop ends, because char16_t can hold 256.
                                                       for (char16_t c = 0; c < 256; ++c) {
                                                           all += c;
                                                       }
                                                       return all;
                                                   }()}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

struct DecryptCase {
    const char* label;
    std::u16string crypted;
    std::u16string text;
};

void PrintTo(const DecryptCase& decryptCase, std::ostream* out) {
    *out << decryptCase.label;
}

class TextDecryptTest : public testing::TestWithParam<DecryptCase> {};

// Only the low byte of the first unit is used as the offset, and subtraction wraps.
TEST_P(TextDecryptTest, ShiftsBackByTheLowByteOfTheFirstCode) {
    EXPECT_EQ(TWexUtil().textdecrypt(GetParam().crypted), GetParam().text);
}

// With 0x0103 the offset is 3, so "DEF" becomes "ABC". With offset 0xFF, 0x0100 becomes 0x0001.
// With offset 5, 0x0002 wraps to 0xFFFD. A text of zero or one unit gives "".
INSTANTIATE_TEST_SUITE_P(
    Texts, TextDecryptTest,
    testing::Values(DecryptCase{"Empty", u"", u""}, DecryptCase{"OnlyTheOffset", u"\x0041", u""},
                    DecryptCase{"OnlyCodeZero", std::u16string(1, u'\0'), u""},
                    DecryptCase{"Shift",
                                u"\x0003"
                                u"DEF",
                                u"ABC"},
                    DecryptCase{"OnlyTheLowByteCounts",
                                u"\x0103"
                                u"DEF",
                                u"ABC"},
                    DecryptCase{"OffsetAboveTheEncryptRange", u"\x00FF\x0100", u"\x0001"},
                    DecryptCase{"WrapsBelowZero", u"\x0005\x0002", u"\xFFFD"},
                    DecryptCase{"ZeroOffset", std::u16string(u"\0AB", 3), u"AB"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
