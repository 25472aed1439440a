/*
 * Tests ExecuteFileWait, which starts a program or hands a document to a configured opener and
 * waits for it while driving the injected message pump; every case checked here returns the empty
 * text. The fixture gives TWexUtil an EventPump, so tests can post messages from another thread
 * and count how often the wait processed messages or blocked. The tests cover the start-in
 * directory, literal argument passing, document opening, failures that return before any waiting,
 * message handling during the wait, an early end on termination, and a wait that does not keep the
 * processor busy.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/eventpump.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

// pwd -P prints the path with links resolved, so expected folders are compared in canonical form
// too, in case the temporary folder sits behind a link.
std::string Canonical(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

// CPU time of the whole process, all threads included, compared against wall time to tell idle
// waiting from busy polling.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class ExecuteFileWaitTest : public testing::Test {
  protected:
    std::string Script(const std::string& path, const std::string& body) const {
        WriteScript(path, body);
        return path;
    }

    // Script lines that publish the shell's process id in pidFile once it is complete.
    static std::string PublishPid(const std::string& pidFile) {
        return "echo $$ > " + ShellQuote(pidFile + ".tmp") + "\nmv " +
               ShellQuote(pidFile + ".tmp") + " " + ShellQuote(pidFile) + "\n";
    }

    TempDir FDir;
    EventPump FPump;
    // Declared after FPump, so the pump is built before TWexUtil takes its address and destroyed
    // after it.
    TWexUtil FUtil{&FPump};
};

TEST_F(ExecuteFileWaitTest, ReturnsTheEmptyTextOnlyAfterTheChildHasEndedAndBeenCollected) {
    const std::string marker = FDir / "done";
    const std::string script = Script(FDir / "slow writer.sh", "sleep 0.3\n" + PublishPid(marker));

    EXPECT_EQ(FUtil.ExecuteFileWait(script, "", "", false), "");

    ASSERT_TRUE(FileExists(marker));
    EXPECT_EQ(ProcessState(ReadPid(marker)), '\0');
}

struct StartInCase {
    const char* name;
    // The file as given: relative to the start-in directory unless absolute.
    const char* file;
};

void PrintTo(const StartInCase& startInCase, std::ostream* out) {
    *out << startInCase.name;
}

class ExecuteFileWaitStartInTest : public ExecuteFileWaitTest,
                                   public testing::WithParamInterface<StartInCase> {};

TEST_P(ExecuteFileWaitStartInTest, RunsTheChildInTheStartInDirectory) {
    const std::string startIn = FDir / "start in";
    std::filesystem::create_directory(startIn);
    const std::string record = FDir / "cwd";
    Script(startIn + "/tool.sh", "pwd -P > " + ShellQuote(record));
    // For the AbsolutePath case the script's full path is built here, since the folder is known
    // only at run time; the other names are passed as written and must be found in the start-in
    // directory.
    const std::string file =
        std::string(GetParam().file) == "ABSOLUTE" ? startIn + "/tool.sh" : GetParam().file;

    FUtil.ExecuteFileWait(file, "", startIn, true);

    ASSERT_TRUE(FileExists(record));
    EXPECT_EQ(ReadFile(record), Canonical(startIn) + "\n");
}

INSTANTIATE_TEST_SUITE_P(FileForms, ExecuteFileWaitStartInTest,
                         testing::Values(StartInCase{"AbsolutePath", "ABSOLUTE"},
                                         StartInCase{"RelativePath", "./tool.sh"},
                                         StartInCase{"BareNameNotOnPath", "tool.sh"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ExecuteFileWaitTest, EmptyStartInDirectoryKeepsTheCurrentDirectory) {
    const std::string record = FDir / "cwd";
    const std::string script = Script(FDir / "tool.sh", "pwd -P > " + ShellQuote(record));

    FUtil.ExecuteFileWait(script, "", "", true);

    // With no start-in directory the child runs where the test process runs.
    EXPECT_EQ(ReadFile(record), Canonical(std::filesystem::current_path()) + "\n");
}

TEST_F(ExecuteFileWaitTest, ProgramOnThePathGetsTheParametersAsLiteralArguments) {
    const std::string record = FDir / "args";
    const std::string pwned = FDir / "pwned";
    const std::string commands = "printf '%s\\0' \"$@\" > " + ShellQuote(record);
    // sh -c takes the commands, then sh as $0, then the rest as $@, which printf writes
    // NUL-separated; so the split must give alpha, beta gamma, and the semicolon, touch and
    // substitution as plain words.
    const std::string parameters = "-c " + wexutil::QuoteArgument(commands) + " sh alpha " +
                                   "\"beta gamma\" ; touch " + wexutil::QuoteArgument(pwned) +
                                   " \"$(touch " + pwned + ")\"";

    FUtil.ExecuteFileWait("sh", parameters, FDir.Path(), false);

    EXPECT_EQ(ReadRecord(record), (std::vector<std::string>{"alpha", "beta gamma", ";", "touch",
                                                            pwned, "$(touch " + pwned + ")"}));
    // The file exists only if some shell interpreted the parameters.
    EXPECT_FALSE(FileExists(pwned));
}

TEST_F(ExecuteFileWaitTest, DocumentGoesToTheOpenerAsOneArgument) {
    const std::string record = FDir / "opened";
    // The opener is a script that records its arguments; the document is written as a plain file,
    // so it is routed to the opener.
    FUtil.SetDocumentOpener(Script(FDir / "opener stand-in", RecordArgumentsTo(record)));
    const std::string startIn = FDir / "docs";
    std::filesystem::create_directory(startIn);
    WriteFile(startIn + "/notes \"draft\" ü.txt", "text");

    FUtil.ExecuteFileWait("notes \"draft\" ü.txt", "ignored parameters", startIn, true);

    // The relative name is joined to the start-in directory and passed as one argument despite its
    // blanks, quotes and umlaut, and the parameters are dropped.
    EXPECT_EQ(ReadRecord(record), std::vector<std::string>{startIn + "/notes \"draft\" ü.txt"});
}

TEST_F(ExecuteFileWaitTest, FilesThatCannotBeOpenedReturnAtOnceLeavingNothingBehind) {
    const std::string program = Script(FDir / "tool.sh", "exit 0");
    const std::string document = FDir / "notes.txt";
    WriteFile(document, "text");

    struct FailureCase {
        const char* what;
        std::string file;
        std::string startIn;
        std::string documentOpener;
    };
    const std::vector<FailureCase> cases = {
        {"empty file name", "", "", "xdg-open"},
        {"missing path", FDir / "missing.sh", "", "xdg-open"},
        {"bare name found nowhere", "orvessa-no-such-program", FDir.Path(), "xdg-open"},
        {"missing start-in directory", program, FDir / "missing dir", "xdg-open"},
        {"document without opener", document, "", "/nonexistent/opener"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.what);
        // A fresh pump and TWexUtil per case keep the call counters at zero, so any message
        // processing or waiting shows up.
        EventPump pump;
        TWexUtil util(&pump);
        util.SetDocumentOpener(failure.documentOpener);
        const std::set<std::string> descriptorsBefore = OpenDescriptors();
        const std::set<pid_t> childrenBefore = ChildrenOfThisProcess();

        EXPECT_EQ(util.ExecuteFileWait(failure.file, "", failure.startIn, true), "");

        // Zero calls means each failure returned before entering the wait.
        EXPECT_EQ(pump.ProcessCalls() + pump.WaitCalls(), 0);
        EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
        EXPECT_EQ(ChildrenOfThisProcess(), childrenBefore);
    }
}

TEST_F(ExecuteFileWaitTest, HandlesWindowMessagesWhileTheChildRuns) {
    const std::string fifo = FDir / "release";
    MakeFifo(fifo);
    const std::string script = Script(FDir / "blocked.sh", "read line < " + ShellQuote(fifo));
    // The child ends only when a message handler releases it, so the call cannot return unless
    // messages are handled during the wait.
    FPump.OnMessage = [&] { ReleaseFifo(fifo); };
    // Posted from another thread while the call waits; the join comes after the call, so the post
    // may land at any point.
    std::thread poster([&] { FPump.Post(); });

    FUtil.ExecuteFileWait(script, "", "", false);
    poster.join();

    EXPECT_EQ(FPump.MessagesHandled(), 1);
}

TEST_F(ExecuteFileWaitTest, TerminationEndsTheWaitWhileTheChildRunsOnAndIsCollectedLater) {
    const std::string pidFile = FDir / "pid";
    // exec makes the published process id that of the sleep itself, so the state check and the
    // kill reach the child the call started.
    const std::string script = Script(FDir / "long.sh", PublishPid(pidFile) + "exec sleep 30");
    FPump.OnMessage = [&] { FPump.Terminate(); };
    std::thread poster([&] {
        // Posting only after the id is published means termination arrives once the child has
        // started.
        if (WaitForFile(pidFile)) {
            FPump.Post();
        }
    });

    FUtil.ExecuteFileWait(script, "", "", false);
    poster.join();

    ASSERT_TRUE(FileExists(pidFile));
    const pid_t child = ReadPid(pidFile);
    const char state = ProcessState(child);
    // The child outlives the ended wait: it has neither exited nor become a zombie.
    EXPECT_TRUE(state != '\0' && state != 'Z') << "state " << state;
    // The kill ends the child; it must then be collected, which WaitUntilCollected checks.
    kill(child, SIGKILL);
    EXPECT_TRUE(WaitUntilCollected(child));
}

class ExecuteFileWaitIdleTest : public ExecuteFileWaitTest,
                                public testing::WithParamInterface<bool> {};

TEST_P(ExecuteFileWaitIdleTest, WaitingDoesNotKeepAProcessorBusy) {
    const bool withPump = GetParam();
    // A null pump is allowed; the wait must stay idle with or without one.
    TWexUtil util(withPump ? &FPump : nullptr);
    const double cpuBefore = ProcessCpuSeconds();
    const double wallBefore = WallSeconds();

    util.ExecuteFileWait("sleep", "1", "", false);

    const double wall = WallSeconds() - wallBefore;
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    ASSERT_GE(wall, 0.9);
    // Over at least 0.9 s of waiting, a busy loop would use nearly that much CPU; 0.3 s leaves
    // room for starting the child.
    EXPECT_LT(cpu, 0.3) << "over " << wall << " s of waiting";
}

INSTANTIATE_TEST_SUITE_P(PumpOrNot, ExecuteFileWaitIdleTest, testing::Bool(),
                         [](const auto& testCase) {
                             return std::string(testCase.param ? "WithPump" : "WithoutPump");
                         });

}  // namespace
