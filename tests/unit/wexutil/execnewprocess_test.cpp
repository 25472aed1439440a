/*
 * Tests ExecNewProcess, which starts a command line as a child process. Failed starts must return
 * false and leave the open descriptors and child processes as they were; waiting calls must return
 * only after the child is collected, and non-waiting ones while it still runs. Further tests check
 * that the child gets its own process group and none of the caller's descriptors, and that the
 * rest of the command line is split into literal arguments by quote and backslash rules, with no
 * shell interpreting it. Scripts write results under a temporary name and rename it, so readers
 * see a complete file or none.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include <set>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

class ExecNewProcessTest : public testing::Test {
  protected:
    // A script in a folder whose path holds blanks, so every command line must quote it.
    std::string Script(const std::string& name, const std::string& body) const {
        const std::string path = FDir / name;
        WriteScript(path, body);
        return path;
    }

    TempDir FDir;
    TWexUtil FUtil;
};

TEST_F(ExecNewProcessTest, FailedStartsLeaveNothingOpenOrRunning) {
    const std::string notExecutable = FDir / "plain file";
    WriteFile(notExecutable, "#!/bin/sh\n");
    const std::string missingInterpreter = FDir / "bad interpreter";
    // The file is made with WriteScript and then overwritten with an interpreter line that names
    // no existing program, so the start fails at the interpreter.
    WriteScript(missingInterpreter, "");
    WriteFile(missingInterpreter, "#!/nonexistent/interpreter\n");

    const std::vector<std::string> commandLines = {
        "",
        "   \t ",
        "\"\"",
        "/nonexistent/orvessa-test-program",
        "orvessa-no-such-program-on-path",
        wexutil::QuoteArgument(notExecutable),
        wexutil::QuoteArgument(FDir.Path()),
        wexutil::QuoteArgument(missingInterpreter) + " arg",
    };
    // Each bad command line is tried in both modes, and the descriptor and child snapshots taken
    // around each call must match.
    for (const bool wait : {true, false}) {
        for (const std::string& commandLine : commandLines) {
            SCOPED_TRACE(commandLine + (wait ? " (waiting)" : " (not waiting)"));
            const std::set<std::string> descriptorsBefore = OpenDescriptors();
            const std::set<pid_t> childrenBefore = ChildrenOfThisProcess();

            EXPECT_FALSE(FUtil.ExecNewProcess(commandLine, wait, true));

            EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
            EXPECT_EQ(ChildrenOfThisProcess(), childrenBefore);
        }
    }
}

TEST_F(ExecNewProcessTest, WaitingReturnsOnlyAfterTheChildHasEndedAndBeenCollected) {
    const std::string marker = FDir / "done";
    const std::string script =
        Script("slow writer.sh", "sleep 0.3\necho $$ > " + ShellQuote(marker + ".tmp") + "\nmv " +
                                     ShellQuote(marker + ".tmp") + " " + ShellQuote(marker));

    ASSERT_TRUE(FUtil.ExecNewProcess(wexutil::QuoteArgument(script), true, false));

    ASSERT_TRUE(FileExists(marker));
    // A state of '\0' is what the test expects for a process that no longer exists, so the child
    // was both ended and collected before the call returned.
    EXPECT_EQ(ProcessState(ReadPid(marker)), '\0');
}

TEST_F(ExecNewProcessTest, NotWaitingReturnsWhileTheChildRunsAndCollectsItLater) {
    const std::string fifo = FDir / "release";
    const std::string pidFile = FDir / "pid";
    MakeFifo(fifo);
    const std::string script =
        Script("blocked.sh", "echo $$ > " + ShellQuote(pidFile + ".tmp") + "\nmv " +
                                 ShellQuote(pidFile + ".tmp") + " " + ShellQuote(pidFile) +
                                 "\nread line < " + ShellQuote(fifo));

    // The child cannot end before the test releases it, so a waiting call would never return.
    ASSERT_TRUE(FUtil.ExecNewProcess(wexutil::QuoteArgument(script), false, true));
    ASSERT_TRUE(WaitForFile(pidFile));
    const pid_t child = ReadPid(pidFile);
    // Neither a zombie ('Z') nor gone: the child is still blocked reading the FIFO.
    EXPECT_NE(ProcessState(child), 'Z');
    EXPECT_NE(ProcessState(child), '\0');

    ReleaseFifo(fifo);
    // Opening the FIFO for writing lets the child's read finish; it then ends, and
    // WaitUntilCollected must see it collected.
    EXPECT_TRUE(WaitUntilCollected(child));
}

TEST_F(ExecNewProcessTest, ChildGetsItsOwnProcessGroupAndNoneOfTheCallersFiles) {
    const std::string record = FDir / "record";
    const std::string script = Script(
        "inspect.sh", "{ ps -o pgid= -p $$; ls -l /proc/$$/fd; } > " + ShellQuote(record + ".tmp") +
                          "\nmv " + ShellQuote(record + ".tmp") + " " + ShellQuote(record));
    const std::string callersFile = FDir / "callers own file";
    WriteFile(callersFile, "");
    const int descriptor = open(callersFile.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);

    const bool started = FUtil.ExecNewProcess(wexutil::QuoteArgument(script), true, true);
    // The descriptor stays open across the call, which the check needs, and is closed before any
    // assertion can return early, so a failure does not leak it.
    close(descriptor);

    ASSERT_TRUE(started);
    std::istringstream lines(ReadFile(record));
    pid_t group = 0;
    ASSERT_TRUE(lines >> group);
    EXPECT_NE(group, getpgrp());
    const std::string descriptors = lines.str();
    // The arrow shows the descriptor listing was written at all, so the missing file name means
    // the caller's descriptor was not inherited.
    EXPECT_NE(descriptors.find("->"), std::string::npos);
    EXPECT_EQ(descriptors.find("callers own file"), std::string::npos);
}

struct ArgumentCase {
    const char* label;
    const char* tail;
    std::vector<std::string> arguments;
};

void PrintTo(const ArgumentCase& argumentCase, std::ostream* out) {
    *out << argumentCase.label;
}

class ExecNewProcessArgumentsTest : public ExecNewProcessTest,
                                    public testing::WithParamInterface<ArgumentCase> {};

TEST_P(ExecNewProcessArgumentsTest, PassesTheSplitWordsLiterally) {
    const std::string record = FDir / "args";
    const std::string script = Script("record args.sh", RecordArgumentsTo(record));

    ASSERT_TRUE(
        FUtil.ExecNewProcess(wexutil::QuoteArgument(script) + " " + GetParam().tail, true, true));

    EXPECT_EQ(ReadRecord(record), GetParam().arguments);
    // The marker file appears only if some shell ran part of the tail.
    EXPECT_FALSE(FileExists("/tmp/orvessa-wexutil-pwned"));
}

// The cases trace the splitting: a\"b gives a"b, "trailing\\" gives trailing with one backslash,
// an empty pair of quotes gives an empty argument, and shell operators, substitutions, $HOME, *
// and single quotes pass through as plain text.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ExecNewProcessArgumentsTest,
    testing::Values(
        ArgumentCase{"NoArguments", "", {}},
        ArgumentCase{
            "QuotedAndEscaped", "plain \"two words\" a\\\"b", {"plain", "two words", "a\"b"}},
        ArgumentCase{"EmptyAndTrailingBackslash", "\"\" \"trailing\\\\\"", {"", "trailing\\"}},
        ArgumentCase{"QuotedShellCommand",
                     "\"; touch /tmp/orvessa-wexutil-pwned\"",
                     {"; touch /tmp/orvessa-wexutil-pwned"}},
        ArgumentCase{"UnquotedShellCommand",
                     "; touch /tmp/orvessa-wexutil-pwned",
                     {";", "touch", "/tmp/orvessa-wexutil-pwned"}},
        ArgumentCase{
            "Substitutions",
            "$(touch /tmp/orvessa-wexutil-pwned) `touch /tmp/orvessa-wexutil-pwned`",
            {"$(touch", "/tmp/orvessa-wexutil-pwned)", "`touch", "/tmp/orvessa-wexutil-pwned`"}},
        ArgumentCase{"OperatorsAndExpansions",
                     "| && > /tmp/orvessa-wexutil-pwned * $HOME '~'",
                     {"|", "&&", ">", "/tmp/orvessa-wexutil-pwned", "*", "$HOME", "'~'"}},
        ArgumentCase{"NonAscii", "\"Grüße aus Köln\" ✓", {"Grüße aus Köln", "✓"}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(ExecNewProcessTest, BareProgramNameIsFoundOnThePath) {
    const std::string record = FDir / "record";
    // The commands file is not executable, so only the sh found on PATH can run it, reading it as
    // its script argument.
    const std::string commands = FDir / "commands not executable";
    WriteFile(commands, "printf ok > " + ShellQuote(record) + "\n");

    ASSERT_TRUE(FUtil.ExecNewProcess("sh " + wexutil::QuoteArgument(commands), true, true));

    EXPECT_EQ(ReadFile(record), "ok");
}

}  // namespace
