/*
 * Checks wexutil's Windows-style command-line handling. SplitCommandLine is tested against the C
 * runtime's splitting rules, and then serves as the measure for the other two: QuoteArgument must
 * produce text that splits back to exactly its argument, and RelaunchCommandLine must produce one
 * quoted word naming the program file in a start directory.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"

namespace {

struct SplitCase {
    const char* label;
    const char* commandLine;
    std::vector<std::string> words;
};

void PrintTo(const SplitCase& splitCase, std::ostream* out) {
    *out << splitCase.label;
}

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

// Backslashes are literal unless a quote follows: 2n backslashes then a quote give n backslashes
// and toggle quoting, while 2n+1 give n backslashes and a literal quote. So a\\\\"b c" gives a\\b
// c, and a\\\"b gives a\"b. Inside quotes a doubled quote gives one quote and quoting goes on. An
// unclosed quote runs to the end, blanks and tabs separate words outside quotes, and shell
// characters are ordinary.
TEST_P(SplitCommandLineTest, GivesTheWordsOfTheCRuntimeRules) {
    EXPECT_EQ(wexutil::SplitCommandLine(GetParam().commandLine), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsRules, SplitCommandLineTest,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", " \t  ", {}},
        SplitCase{"PlainWords", "prog a b", {"prog", "a", "b"}},
        SplitCase{"RunsOfBlanks", "  prog   a  ", {"prog", "a"}},
        SplitCase{"Tabs", "prog\ta\t\tb", {"prog", "a", "b"}},
        SplitCase{"QuotedBlanks", "\"a b c\" d e", {"a b c", "d", "e"}},
        SplitCase{"QuotedProgramPath", "\"C:/Program Files/x\" y", {"C:/Program Files/x", "y"}},
        SplitCase{"EscapedQuoteAndBackslashPair", "\"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
        SplitCase{"BackslashesNotBeforeQuote", "a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
        SplitCase{"OddBackslashesBeforeQuote", "a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
        SplitCase{"EvenBackslashesBeforeQuote", "a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
        SplitCase{"DoubledQuoteInsideQuotes", "a\"b\"\" c d", {"ab\" c d"}},
        SplitCase{"EscapedQuotesOutsideQuotes", "\\\"x\\\"", {"\"x\""}},
        SplitCase{"WindowsPaths",
                  "C:\\dir\\file.txt \\\\server\\share",
                  {"C:\\dir\\file.txt", "\\\\server\\share"}},
        SplitCase{"TrailingBackslash", "trailing\\", {"trailing\\"}},
        SplitCase{"EmptyQuotes", "\"\" x \"\"", {"", "x", ""}},
        SplitCase{"EmptyQuotesInsideWord", "a\"\"b", {"ab"}},
        SplitCase{
            "AdjacentQuotedAndUnquoted", "pre\"mid dle\"post next", {"premid dlepost", "next"}},
        SplitCase{"QuotedTab", "\"tab\tinside\"", {"tab\tinside"}},
        SplitCase{"OpenQuoteRunsToTheEnd", "\"open to the end", {"open to the end"}},
        SplitCase{"OpenQuoteEndingInBackslashes", "x \"open\\\\", {"x", "open\\\\"}},
        SplitCase{"ShellCharactersAreOrdinary",
                  "; rm -rf / | $(x) `y` > z",
                  {";", "rm", "-rf", "/", "|", "$(x)", "`y`", ">", "z"}},
        SplitCase{"NonAscii", "\"Grüße aus Köln\" ✓", {"Grüße aus Köln", "✓"}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

struct AwkwardText {
    const char* label;
    std::string text;
};

void PrintTo(const AwkwardText& awkward, std::ostream* out) {
    *out << awkward.label;
}

class QuoteArgumentTest : public testing::TestWithParam<AwkwardText> {};

// The quoted form must split back to exactly the argument, both alone and between other words, so
// that no quote or trailing backslash leaks into a neighbour.
TEST_P(QuoteArgumentTest, SplitsBackIntoExactlyTheArgument) {
    const std::string& argument = GetParam().text;
    EXPECT_EQ(wexutil::SplitCommandLine(wexutil::QuoteArgument(argument)),
              std::vector<std::string>{argument});

    // Among neighbours it stays one word too.
    const std::string line = "prog " + wexutil::QuoteArgument(argument) + " " +
                             wexutil::QuoteArgument(argument) + " last";
    EXPECT_EQ(wexutil::SplitCommandLine(line),
              (std::vector<std::string>{"prog", argument, argument, "last"}));
}

// Several cases put backslashes at the end, right before the closing quote that quoting adds,
// where the splitter would otherwise read them as escapes. Empty text must still come back as one
// empty word.
INSTANTIATE_TEST_SUITE_P(
    AwkwardTexts, QuoteArgumentTest,
    testing::Values(
        AwkwardText{"Empty", ""}, AwkwardText{"Plain", "plain"},
        AwkwardText{"Blanks", "with blanks"},
        AwkwardText{"LeadingAndTrailingBlanks", " leading and trailing "},
        AwkwardText{"Tabs", "\ttabs\t"}, AwkwardText{"OneQuote", "\""},
        AwkwardText{"TwoQuotes", "\"\""}, AwkwardText{"QuotedWord", "say \"hi\""},
        AwkwardText{"BackslashBeforeQuote", "a\\\"b"},
        AwkwardText{"TrailingBackslash", "ends in backslash\\"},
        AwkwardText{"TwoTrailingBackslashes", "ends in two backslashes\\\\"},
        AwkwardText{"SharePath", "\\\\server\\share\\"}, AwkwardText{"OnlyBackslash", "\\"},
        AwkwardText{"QuoteBetweenBackslashes", "\\\"\\"}, AwkwardText{"WindowsFolder", "C:\\dir\\"},
        AwkwardText{"ShellCommand", "; touch /tmp/x"},
        AwkwardText{"ShellCharacters", "$(id) `id` | & > <"},
        AwkwardText{"NonAscii", "Grüße ✓ 日本"}, AwkwardText{"LineBreak", "line\nbreak"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

struct RelaunchCase {
    const char* label;
    const char* startDir;
    const char* program;
};

void PrintTo(const RelaunchCase& relaunchCase, std::ostream* out) {
    *out << relaunchCase.label;
}

class RelaunchCommandLineTest : public testing::TestWithParam<RelaunchCase> {};

// The whole line is one quoted word: its first and last characters are quotes, and splitting gives
// the start directory with orvessa appended.
TEST_P(RelaunchCommandLineTest, SplitsBackToOneWordNamingTheFixedProgramFile) {
    const std::string commandLine = wexutil::RelaunchCommandLine(GetParam().startDir);
    EXPECT_EQ(commandLine.front(), '"');
    EXPECT_EQ(commandLine.back(), '"');
    EXPECT_EQ(wexutil::SplitCommandLine(commandLine), std::vector<std::string>{GetParam().program});
}

// Each start directory ends in a slash and the name is appended directly, so Root gives /orvessa
// and an empty directory gives ./orvessa.
INSTANTIATE_TEST_SUITE_P(
    StartDirectories, RelaunchCommandLineTest,
    testing::Values(
        RelaunchCase{"Plain", "/opt/orvessa/", "/opt/orvessa/orvessa"},
        RelaunchCase{"Blanks", "/srv/display board/", "/srv/display board/orvessa"},
        RelaunchCase{"Quotes", "/srv/the \"main\" board/", "/srv/the \"main\" board/orvessa"},
        RelaunchCase{"BackslashesAndQuote", "/srv/odd\\\"dir\\/", "/srv/odd\\\"dir\\/orvessa"},
        RelaunchCase{"TabAndNonAscii", "/srv/\tTabs and ümlauts/",
                     "/srv/\tTabs and ümlauts/orvessa"},
        RelaunchCase{"Root", "/", "/orvessa"}, RelaunchCase{"NoStartDir", "", "./orvessa"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
