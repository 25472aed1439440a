/*
 * Tests the two line splitters of TWexUtil, ParseData and SeparateData, each of which fills
 * exactly five output strings from one UTF-16 line. Each splitter gets a parameterized fixture
 * that runs every SplitCase row: the outputs start as "old", the splitter runs once, and all five
 * are compared with the row's expected fields. The ParseData rows show splitting at single blanks,
 * double quotes grouping text, percent signs marking literal runs, and text past the fifth field
 * being dropped. The SeparateData rows show that only a one-code-unit delimiter separates, and
 * that percent signs there are plain text.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

using Fields = std::array<std::u16string, 5>;

// One table row: label becomes the test's name, line is the input, and fields holds the five
// expected outputs in order.
struct SplitCase {
    const char* label;
    std::u16string line;
    std::u16string delimiter;  // not used by ParseData
    Fields fields;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a parameter in
// failure messages, so a failing row shows its label instead of raw UTF-16 data.
void PrintTo(const SplitCase& splitCase, std::ostream* out) {
    *out << splitCase.label;
}

// The outputs start filled, to show that every one is assigned and none is read.
Fields FilledFields() {
    return {u"old", u"old", u"old", u"old", u"old"};
}

class ParseDataTest : public testing::TestWithParam<SplitCase> {};

// An output the row expects to be empty can only pass if the splitter wrote it, because every
// output starts as "old".
TEST_P(ParseDataTest, FillsTheFiveFields) {
    Fields fields = FilledFields();
    TWexUtil().ParseData(GetParam().line, fields[0], fields[1], fields[2], fields[3], fields[4]);
    EXPECT_EQ(fields, GetParam().fields);
}

// In "LiteralInsideQuotesKeepsQuotesAndBlanks", the opening quote starts a group, the blank after
// a stays, and %b "c% is taken literally as b "c; the blank before d stays, the next quote closes
// the group, and the blank after it separates, giving "a b \"c d" and then "e". The last argument
// turns each label into the test's name, so labels must be unique and use only characters gtest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseDataTest,
    testing::Values(
        SplitCase{"QuotedNameWithBlank",
                  u"copy \"my file.txt\" now",
                  u"",
                  {u"copy", u"my file.txt", u"now", u"", u""}},
        SplitCase{"PercentLiteral", u"set %x y% z", u"", {u"set", u"x y", u"z", u"", u""}},
        SplitCase{"TwoBlanksLeaveAnEmptyField", u"a  b", u"", {u"a", u"", u"b", u"", u""}},
        SplitCase{"LeadingBlankLeavesFieldOneEmpty", u" a", u"", {u"", u"a", u"", u"", u""}},
        SplitCase{"TrailingBlankOpensAnEmptyField", u"a ", u"", {u"a", u"", u"", u"", u""}},
        SplitCase{"UnbalancedQuoteTakesTheRest",
                  u"a \"b c d e f",
                  u"",
                  {u"a", u"b c d e f", u"", u"", u""}},
        SplitCase{"QuoteInsideAWord",
                  u"pre\"mid dle\"post x",
                  u"",
                  {u"premid dlepost", u"x", u"", u"", u""}},
        SplitCase{"LiteralInsideQuotesKeepsQuotesAndBlanks",
                  u"\"a %b \"c% d\" e",
                  u"",
                  {u"a b \"c d", u"e", u"", u"", u""}},
        SplitCase{"TwoPercentSignsAddNothing", u"a%%b c", u"", {u"ab", u"c", u"", u"", u""}},
        SplitCase{"UnclosedPercentRunsToTheEnd",
                  u"cmd %rest of \"line",
                  u"",
                  {u"cmd", u"rest of \"line", u"", u"", u""}},
        SplitCase{"PercentAtTheEnd", u"cmd a%", u"", {u"cmd", u"a", u"", u"", u""}},
        SplitCase{
            "BeyondTheFifthFieldIsDropped", u"1 2 3 4 5 6 7", u"", {u"1", u"2", u"3", u"4", u"5"}},
        SplitCase{"TabIsNoSeparator", u"a\tb c", u"", {u"a\tb", u"c", u"", u"", u""}},
        SplitCase{"EmptyLine", u"", u"", {u"", u"", u"", u"", u""}},
        SplitCase{"CodeZeroAndSurrogatesAreOrdinary",
                  std::u16string(u"a\0b", 3) + u" \U0001F600",
                  u"",
                  {std::u16string(u"a\0b", 3), u"\U0001F600", u"", u"", u""}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

class SeparateDataTest : public testing::TestWithParam<SplitCase> {};

// The same check as for ParseData, except that the row's delimiter is passed along.
TEST_P(SeparateDataTest, FillsTheFiveFields) {
    Fields fields = FilledFields();
    TWexUtil().SeparateData(GetParam().line, GetParam().delimiter, fields[0], fields[1], fields[2],
                            fields[3], fields[4]);
    EXPECT_EQ(fields, GetParam().fields);
}

// A delimiter separates only when it is exactly one code unit other than the double quote. With
// "", "::" or "\"" the whole line stays in field one, with its quotes still removed ("a,b \"c\""
// gives "a,b c"). With a blank as delimiter, "a b  c" gives a, b, an empty field and c, because
// each blank ends a field.
INSTANTIATE_TEST_SUITE_P(
    Lines, SeparateDataTest,
    testing::Values(
        SplitCase{"QuotedDelimiterStays", u"a,b,\"c,d\",e", u",", {u"a", u"b", u"c,d", u"e", u""}},
        SplitCase{"EmptyFields", u",,a,", u",", {u"", u"", u"a", u"", u""}},
        SplitCase{
            "EmptyDelimiterNeverSeparates", u"a,b \"c\"", u"", {u"a,b c", u"", u"", u"", u""}},
        SplitCase{"LongDelimiterNeverSeparates", u"a::b", u"::", {u"a::b", u"", u"", u"", u""}},
        SplitCase{"QuoteDelimiterNeverSeparates", u"a\"b\"c", u"\"", {u"abc", u"", u"", u"", u""}},
        SplitCase{"PercentIsOrdinary", u"50%;%x y%", u";", {u"50%", u"%x y%", u"", u"", u""}},
        SplitCase{"BlankDelimiter", u"a b  c", u" ", {u"a", u"b", u"", u"c", u""}},
        SplitCase{"TabDelimiter", u"a\tb c", u"\t", {u"a", u"b c", u"", u"", u""}},
        SplitCase{
            "BeyondTheFifthFieldIsDropped", u"1;2;3;4;5;6;7", u";", {u"1", u"2", u"3", u"4", u"5"}},
        SplitCase{
            "UnbalancedQuoteTakesTheRest", u"a;\"b;c;d", u";", {u"a", u"b;c;d", u"", u"", u""}},
        SplitCase{"CodeUnitDelimiter", u"x\xFFFFy", u"\xFFFF", {u"x", u"y", u"", u"", u""}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
