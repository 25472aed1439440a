/*
 * Table-driven tests of two UTF-16 text filters of TWexUtil. RemoveNonLettersNumbers must keep
 * only ASCII letters and digits. DoProperCase must upper-case the first character after a blank or
 * at the start, lower-case the rest of each word, and leave accented letters as they are.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

struct FilterCase {
    const char* label;
    std::u16string input;
    std::u16string output;
};

// Lets gtest name a failing case by its label instead of printing the UTF-16 strings.
void PrintTo(const FilterCase& filterCase, std::ostream* out) {
    *out << filterCase.label;
}

class RemoveNonLettersNumbersTest : public testing::TestWithParam<FilterCase> {};

TEST_P(RemoveNonLettersNumbersTest, KeepsOnlyAsciiLettersAndDigits) {
    EXPECT_EQ(TWexUtil().RemoveNonLettersNumbers(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RemoveNonLettersNumbersTest,
    testing::Values(FilterCase{"Empty", u"", u""},
                    FilterCase{"OnlyBlanksAndPunctuation", u"  ,.;!?-_", u""},
                    FilterCase{"Mixed", u"Ab-9 _z\t0", u"Ab9z0"},
                    FilterCase{"AccentedLettersGo", u"Gr\u00FC\u00DFe \u00C9t\u00E9", u"Gret"},
                    FilterCase{"OtherDigitsGo", u"\u0663\uFF11x", u"x"},
                    FilterCase{"CodeZeroAndSurrogatesGo",
                               std::u16string(u"a\0b", 3) + u"\U0001F600c", u"abc"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

class DoProperCaseTest : public testing::TestWithParam<FilterCase> {};

TEST_P(DoProperCaseTest, CapitalisesWordsThatFollowABlank) {
    EXPECT_EQ(TWexUtil().DoProperCase(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DoProperCaseTest,
    testing::Values(
        FilterCase{"MixedCase", u"hELLO wORLD", u"Hello World"},
        FilterCase{"HyphenStartsNoWord", u"jean-luc", u"Jean-luc"},
        FilterCase{"DoubleBlank", u"a  b", u"A  B"}, FilterCase{"Empty", u"", u""},
        FilterCase{"OtherSeparatorsStartNoWord", u"o'NEIL mc.X\ty(z", u"O'neil Mc.x\ty(z"},
        FilterCase{"LeadingBlank", u" lead", u" Lead"},
        FilterCase{"DigitFirst", u"1ST place", u"1st Place"},
        FilterCase{"AccentedLettersUnchanged", u"\u00C9LAN \u00FCBER", u"\u00C9lan \u00FCber"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
