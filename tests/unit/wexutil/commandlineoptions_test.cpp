/*
 * Checks two class-library style parsers in wexutil. SplitParameters breaks a command line into
 * words, and ReadCommandLineOption looks for /NAME or /NAME:value among arguments. One table of
 * option cases runs twice: once on an argument list passed in directly, and once through the probe
 * program, which reads its own process arguments. RunProbe starts that program with posix_spawn,
 * passes the option name and starting value through the environment, and reads its two-line answer
 * from a pipe.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "libs/wexutil2/wexutil.h"

// Declared here so RunProbe can pass the whole current environment on to the probe.
extern char** environ;

namespace {

struct ParametersCase {
    const char* label;
    std::string commandLine;
    std::vector<std::string> parameters;
};

void PrintTo(const ParametersCase& parametersCase, std::ostream* out) {
    *out << parametersCase.label;
}

class SplitParametersTest : public testing::TestWithParam<ParametersCase> {};

// Characters with codes 1 to 32 separate words. Quotes toggle a quoted run and are dropped,
// backslashes are plain characters, and an empty quoted run adds no word. A NUL ends the text,
// while 0x7F and the bytes of multi-byte characters are ordinary. So a\"b c" gives a\b c.
TEST_P(SplitParametersTest, FollowsTheClassLibraryRules) {
    EXPECT_EQ(wexutil::SplitParameters(GetParam().commandLine), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitParametersTest,
    testing::Values(
        ParametersCase{"Empty", "", {}}, ParametersCase{"OnlySeparators", " \t\x01\x1F ", {}},
        ParametersCase{"Words", "prog /MODE:fast /mode:slow", {"prog", "/MODE:fast", "/mode:slow"}},
        ParametersCase{"ControlCharactersSeparate",
                       "prog\x01"
                       "a\tb\nc\x1F"
                       "d  e",
                       {"prog", "a", "b", "c", "d", "e"}},
        ParametersCase{"QuotedPathWithBlanks",
                       "prog /FILE:\"/srv/my files/a.txt\" x",
                       {"prog", "/FILE:/srv/my files/a.txt", "x"}},
        ParametersCase{"QuotedProgram",
                       "\"C:\\Program Files\\app.exe\" /x",
                       {"C:\\Program Files\\app.exe", "/x"}},
        ParametersCase{"BackslashesAreOrdinary", "prog a\\\"b c\"", {"prog", "a\\b c"}},
        ParametersCase{
            "EmptyQuotePairsAreSkipped", "prog \"\" a \"\"\"\" \"\"b", {"prog", "a", "b"}},
        ParametersCase{"EmptyQuotesInsideAWord", "prog a\"\"b", {"prog", "ab"}},
        ParametersCase{"QuotedBlank", "prog \" \" x", {"prog", " ", "x"}},
        ParametersCase{"OpenQuoteRunsToTheEnd", "prog \"/FILE:a b", {"prog", "/FILE:a b"}},
        ParametersCase{"LoneQuoteAtTheEndGivesNothing", "prog a \"", {"prog", "a"}},
        ParametersCase{"NulEndsTheText", std::string("prog a\0b", 8), {"prog", "a"}},
        ParametersCase{"DeleteAndMultiByteCharactersAreOrdinary",
                       "prog Gr\xC3\xBC\xC3\x9F"
                       "e\x7F",
                       {"prog",
                        "Gr\xC3\xBC\xC3\x9F"
                        "e\x7F"}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

struct OptionCase {
    const char* label;
    const char* name;
    std::vector<std::string> arguments;
    bool found;
    std::string value;  // after the call; each call starts with "before"
};

void PrintTo(const OptionCase& optionCase, std::ostream* out) {
    *out << optionCase.label;
}

// Every option case starts from this value, so an unchanged value afterwards shows that the option
// was absent or came only as a flag.
const char* const kValueBefore = "before";

// An argument matches when it starts with a slash followed by the name, compared
// case-insensitively for ASCII letters only. If a colon follows the name, the rest is the value,
// kept as written; anything else makes the match a flag that leaves the value alone, as with
// /MODEX, /MODE=fast or /srv/data. Matches apply in order, so the last value wins and a later flag
// keeps it.
const std::vector<OptionCase> kOptionCases = {
    {"LastValueWins", "mode", {"/MODE:fast", "/mode:slow"}, true, "slow"},
    {"FlagLeavesTheValue", "mode", {"/Mode"}, true, kValueBefore},
    {"LongerNameIsAFlag", "MODE", {"/MODEX"}, true, kValueBefore},
    {"EqualsSignIsAFlag", "MODE", {"/MODE=fast"}, true, kValueBefore},
    {"DashIsNoOption", "MODE", {"-MODE:fast"}, false, kValueBefore},
    {"NoArguments", "MODE", {}, false, kValueBefore},
    {"NoMatch", "MODE", {"/OTHER:1", "MODE:1", "x/MODE:1"}, false, kValueBefore},
    {"PathWithBlanks", "FILE", {"/FILE:/srv/my files/a.txt"}, true, "/srv/my files/a.txt"},
    {"EmptyValue", "MODE", {"/MODE:"}, true, ""},
    {"ValueKeepsItsCaseAndColons", "mode", {"/MODE:MiXeD:1"}, true, "MiXeD:1"},
    {"LaterFlagKeepsEarlierValue", "MODE", {"/MODE:fast", "/MODE"}, true, "fast"},
    {"OnlyAsciiLettersChangeCase", "t\xC3\xBCr", {"/T\xC3\x9CR:1", "/T\xC3\xBCR:2"}, true, "2"},
    {"NonAsciiCaseDiffersOnly", "t\xC3\xBCr", {"/T\xC3\x9CR:1"}, false, kValueBefore},
    {"AbsolutePathCountsAsAFlag", "srv", {"/srv/data"}, true, kValueBefore},
    {"EmptyArgument", "MODE", {"", "/MODE"}, true, kValueBefore},
};

class ReadCommandLineOptionTest : public testing::TestWithParam<OptionCase> {};

TEST_P(ReadCommandLineOptionTest, FindsTheOptionInEitherForm) {
    std::string value = kValueBefore;
    EXPECT_EQ(wexutil::ReadCommandLineOption(GetParam().arguments, GetParam().name, value),
              GetParam().found);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ReadCommandLineOptionTest, testing::ValuesIn(kOptionCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// Splitting a class-library command line and dropping its first word, the program, gives the
// argument list. So quotes may wrap only the value or the whole argument, and an option inside the
// program word is never seen.
TEST(ReadCommandLineOptionTest, TakesTheArgumentsOfAClassLibraryCommandLine) {
    struct Case {
        const char* commandLine;
        const char* name;
        bool found;
        std::string value;
    };
    const Case cases[] = {
        {"prog /MODE:fast /mode:slow", "MODE", true, "slow"},
        {"prog /FILE:\"/srv/my files/a.txt\"", "FILE", true, "/srv/my files/a.txt"},
        {"prog \"/FILE:/srv/my files/a.txt\"", "FILE", true, "/srv/my files/a.txt"},
        // The program word is not an argument.
        {"/MODE:prog /FILE:x", "MODE", false, kValueBefore},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.commandLine);
        std::vector<std::string> arguments = wexutil::SplitParameters(testCase.commandLine);
        // Every case line here has at least one word, so erasing the first one is always defined.
        arguments.erase(arguments.begin());
        std::string value = kValueBefore;
        EXPECT_EQ(wexutil::ReadCommandLineOption(arguments, testCase.name, value), testCase.found);
        EXPECT_EQ(value, testCase.value);
    }
}

// --- This process's own arguments, through a program started with real argument lists ---

struct ProbeAnswer {
    bool found = false;
    std::string value;
};

// Starts argv (argv[0] is the program file) with the option name and the value before the call
// in its environment and reads what the probe found.
ProbeAnswer RunProbe(std::vector<std::string> argv, const std::string& name,
                     const std::string& before) {
    // The probe inherits this process's environment plus the two ORVESSA_PROBE_ variables, which
    // tell it the option name and the starting value without adding any argument of its own.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.push_back("ORVESSA_PROBE_OPTION=" + name);
    environment.push_back("ORVESSA_PROBE_VALUE=" + before);
    // posix_spawn takes null-terminated arrays of char*; these point into the strings of argv and
    // environment, which therefore stay alive until the spawn is done.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argumentPointers = pointers(argv);
    std::vector<char*> environmentPointers = pointers(environment);

    // The child gets the pipe's write end as its standard output and closes the read end. The
    // parent closes its own write end after spawning, so the read loop ends when the child exits.
    // If the spawn failed, no child holds the write end, so the loop ends at once and the error is
    // thrown after the pipe is closed.
    int output[2];
    if (pipe(output) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = -1;
    const int error = posix_spawn(&child, argv.front().c_str(), &actions, nullptr,
                                  argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "posix_spawn");
    }
    waitpid(child, nullptr, 0);

    // The answer is "1" or "0", a line break, the value, then a final line break. The value lies
    // between the first and the last break: for "1\nslow\n" the first break is at 1 and the size
    // is 7, so substr(2, 4) gives slow. Output without a trailing break leaves the value empty.
    ProbeAnswer answer;
    const std::size_t firstLineEnd = text.find('\n');
    answer.found = text.substr(0, firstLineEnd) == "1";
    if (firstLineEnd != std::string::npos && text.ends_with('\n')) {
        answer.value = text.substr(firstLineEnd + 1, text.size() - firstLineEnd - 2);
    }
    return answer;
}

class OwnCommandLineTest : public testing::TestWithParam<OptionCase> {};

TEST_P(OwnCommandLineTest, ReadsTheArgumentsThisProcessWasStartedWith) {
    // The probe's file comes first, then the case's arguments as separate words, so the probe sees
    // them exactly as listed, with no splitting involved.
    std::vector<std::string> argv = {WEXUTIL_COMMANDLINE_PROBE};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ProbeAnswer answer = RunProbe(argv, GetParam().name, kValueBefore);
    EXPECT_EQ(answer.found, GetParam().found);
    EXPECT_EQ(answer.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Arguments, OwnCommandLineTest, testing::ValuesIn(kOptionCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// The shell gets the probe's path as $0 and execs it, so its arguments come from the shell's own
// word splitting. The quotes are removed, the path with blanks arrives as one argument, and
// -MODE:x stays an ordinary argument because it has no slash.
TEST(OwnCommandLineTest, ReadsAPathThatAShellUnquoted) {
    // The shell removes the quotes around the blanks; the probe sees one argument.
    const ProbeAnswer answer =
        RunProbe({"/bin/sh", "-c", "exec \"$0\" /FILE:\"/srv/my files/a.txt\" -MODE:x",
                  WEXUTIL_COMMANDLINE_PROBE},
                 "file", kValueBefore);
    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.value, "/srv/my files/a.txt");
}

}  // namespace
