/*
 * Pins the behaviour of TWexUtil's FillZeros, ChartoCode and CodetoChar with value-parameterised
 * cases, each named by its label through PrintTo and the name generator. The round-trip test ties
 * the last two together: codes below 1000 survive, and larger ones do not, because reading takes
 * fixed groups of three digits while writing uses as many digits as a code needs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

struct FillCase {
    const char* label;
    std::u16string text;
    int width;
    std::u16string leading;
    std::u16string trailing;
};

// GoogleTest prints a parameter through this, so failures show the case's label.
void PrintTo(const FillCase& fillCase, std::ostream* out) {
    *out << fillCase.label;
}

class FillZerosTest : public testing::TestWithParam<FillCase> {};

// Width counts UTF-16 code units, not characters: the emoji is two units, so width 3 adds one
// zero. A width at or below the text's length, including zero or negative, leaves the text as it
// is.
TEST_P(FillZerosTest, PadsOnTheChosenSideAndNeverCuts) {
    const TWexUtil util;
    EXPECT_EQ(util.FillZeros(GetParam().text, GetParam().width, true), GetParam().leading);
    EXPECT_EQ(util.FillZeros(GetParam().text, GetParam().width, false), GetParam().trailing);
}

INSTANTIATE_TEST_SUITE_P(Widths, FillZerosTest,
                         testing::Values(FillCase{"Shorter", u"ab", 4, u"00ab", u"ab00"},
                                         FillCase{"Longer", u"abcdef", 3, u"abcdef", u"abcdef"},
                                         FillCase{"Exact", u"ab", 2, u"ab", u"ab"},
                                         FillCase{"ZeroWidth", u"ab", 0, u"ab", u"ab"},
                                         FillCase{"NegativeWidth", u"ab", -5, u"ab", u"ab"},
                                         FillCase{"EmptyText", u"", 3, u"000", u"000"},
                                         FillCase{"SurrogatePairCountsTwice", u"\U0001F600", 3,
                                                  u"0\U0001F600", u"\U0001F6000"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

struct CodeCase {
    const char* label;
    std::u16string characters;
    std::u16string codes;
};

void PrintTo(const CodeCase& codeCase, std::ostream* out) {
    *out << codeCase.label;
}

class ChartoCodeTest : public testing::TestWithParam<CodeCase> {};

// Each code unit becomes its decimal value padded to three digits, and larger values take as many
// digits as they need. A surrogate pair gives two codes, 55357 and 56832, written back to back.
TEST_P(ChartoCodeTest, WritesEveryCodeWithAtLeastThreeDigits) {
    EXPECT_EQ(TWexUtil().ChartoCode(GetParam().characters), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChartoCodeTest,
                         testing::Values(CodeCase{"Letter", u"A", u"065"},
                                         CodeCase{"Empty", u"", u""},
                                         CodeCase{"Word", u"Az!", u"065122033"},
                                         CodeCase{"CodeZero", std::u16string(1, u'\0'), u"000"},
                                         CodeCase{"ThreeDigits", u"\u03E7", u"999"},
                                         CodeCase{"FourDigits", u"\u03E8", u"1000"},
                                         CodeCase{"HighestCode", u"\xFFFF", u"65535"},
                                         CodeCase{"SurrogatePair", u"\U0001F600", u"5535756832"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

class CodetoCharTest : public testing::TestWithParam<CodeCase> {};

// Three characters at a time are read as a class-library integer: a leading blank or plus is
// taken, a $ or x prefix reads hexadecimal so $41x4A gives AJ, and -01 wraps to 0xFFFF. A trailing
// blank, a non-ASCII digit, a lone sign or any bad group empties the whole result. A short last
// group still counts, so 0650 gives A then code 0.
TEST_P(CodetoCharTest, ReadsGroupsOfThreeAsClassLibraryIntegers) {
    EXPECT_EQ(TWexUtil().CodetoChar(GetParam().codes), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodetoCharTest,
    testing::Values(CodeCase{"Letter", u"A", u"065"}, CodeCase{"ShortGroup", u"A", u"65"},
                    CodeCase{"Word", u"ABC", u"065066067"},
                    CodeCase{"ShortLastGroup", std::u16string(u"A\0", 2), u"0650"},
                    CodeCase{"Empty", u"", u""}, CodeCase{"NotADigit", u"", u"06X"},
                    CodeCase{"OneBadGroupSpoilsAll", u"", u"065066?67"},
                    CodeCase{"LeadingBlank", u"A", u" 65"}, CodeCase{"TrailingBlank", u"", u"65 "},
                    CodeCase{"Plus", u"A", u"+65"}, CodeCase{"NegativeWraps", u"\xFFFF", u"-01"},
                    CodeCase{"Hexadecimal", u"AJ", u"$41x4A"},
                    CodeCase{"NonAscii", u"", u"06\u0665"},
                    CodeCase{"SignWithoutDigits", u"", u"065-"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Every code below 1000 fits three digits, so the groups line up on the way back.
TEST(CharacterCodesTest, CodesBelowOneThousandComeBackAndLargerOnesDoNot) {
    const TWexUtil util;
    std::u16string belowOneThousand;
    for (char16_t code = 0; code < 1000; ++code) {
        belowOneThousand += code;
    }
    EXPECT_EQ(util.CodetoChar(util.ChartoCode(belowOneThousand)), belowOneThousand);

    // 1000 is written with four digits and 65535 with five, so reading in groups of three splits
    // them wrongly.
    for (const char16_t code : {u'\u03E8', u'\xFFFF'}) {
        const std::u16string text(1, code);
        EXPECT_NE(util.CodetoChar(util.ChartoCode(text)), text);
    }
}

}  // namespace
