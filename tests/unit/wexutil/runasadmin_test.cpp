/*
 * Tests TWexUtil::RunAsAdmin with the elevation program replaced by a script that records its
 * arguments. Each test gets a temporary folder holding a target script and the recording script.
 * The recording script writes the arguments it received to FRecord and ends with a chosen exit
 * code. The tests read that record to see which arguments were handed over, check its absence to
 * see that nothing ran, and check the return value to see whether the call counted as started.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/eventpump.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

// A zero window handle, used because no parent window exists.
const TWexUtil::WindowHandle kNoWindow = 0;

// The elevation program is replaced by a script that records its arguments and ends with a
// chosen exit code, as pkexec ends with the elevated program's code or with its own.
class RunAsAdminTest : public testing::Test {
  protected:
    // Runs before every test: the target always exists, and elevation exits 0 unless a test
    // changes it.
    void SetUp() override {
        WriteScript(FTarget, "exit 0");
        UseElevation(0);
    }

    // Rewrites the script at the same path and points FUtil at it, so a test can change the exit
    // code after SetUp.
    void UseElevation(int exitCode) {
        const std::string stand_in = FDir / "elevation stand-in";
        WriteScript(stand_in, RecordArgumentsTo(FRecord) + "\nexit " + std::to_string(exitCode));
        FUtil.SetElevationProgram(stand_in);
    }

    TempDir FDir;
    // The name contains a blank, and the record at 769 shows it arriving as one argument.
    const std::string FTarget = FDir / "admin tool.sh";
    const std::string FRecord = FDir / "elevated";
    EventPump FPump;
    // Members are initialized in declaration order, so FDir exists before the paths, and FPump
    // exists before FUtil takes its address.
    TWexUtil FUtil{&FPump};
};

TEST_F(RunAsAdminTest, DefaultElevationProgramIsPkexec) {
    EXPECT_EQ(TWexUtil().ElevationProgram(), "pkexec");
}

TEST_F(RunAsAdminTest, FileAndSplitParametersArriveAsSeparateArguments) {
    // Quotes group "two words" into one argument, and ";|&" arrives as plain text, because no
    // shell interprets it.
    EXPECT_TRUE(FUtil.RunAsAdmin(kNoWindow, FTarget, "--one \"two words\" ;|&"));
    EXPECT_EQ(ReadRecord(FRecord),
              (std::vector<std::string>{FTarget, "--one", "two words", ";|&"}));
}

TEST_F(RunAsAdminTest, EmptyParametersPassNoArgumentAtAll) {
    EXPECT_TRUE(FUtil.RunAsAdmin(kNoWindow, FTarget, ""));
    EXPECT_EQ(ReadRecord(FRecord), std::vector<std::string>{FTarget});
}

// A bare name is looked up and handed over as an absolute path ending in "/sh".
TEST_F(RunAsAdminTest, BareProgramNameIsHandedOverAsItsFullPath) {
    EXPECT_TRUE(FUtil.RunAsAdmin(kNoWindow, "sh", ""));
    const std::vector<std::string> arguments = ReadRecord(FRecord);
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].front(), '/');
    EXPECT_TRUE(arguments[0].ends_with("/sh")) << arguments[0];
}

// An empty name, a missing file, a file that is not executable, a folder and an unknown bare name
// all give false, and the record file is never created.
TEST_F(RunAsAdminTest, NothingIsElevatedForAFileThatIsNoProgram) {
    const std::string document = FDir / "notes.txt";
    WriteFile(document, "text");
    for (const std::string& file : {std::string(), FDir / "missing.sh", document, FDir.Path(),
                                    std::string("orvessa-no-such-program")}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(FUtil.RunAsAdmin(kNoWindow, file, "x"));
        EXPECT_FALSE(FileExists(FRecord));
    }
}

// The elevation program is missing both as a path and as a bare name.
TEST_F(RunAsAdminTest, MissingElevationProgramGivesFalse) {
    FUtil.SetElevationProgram(FDir / "no such elevation");
    EXPECT_FALSE(FUtil.RunAsAdmin(kNoWindow, FTarget, "x"));
    FUtil.SetElevationProgram("orvessa-no-such-elevation-program");
    EXPECT_FALSE(FUtil.RunAsAdmin(kNoWindow, FTarget, "x"));
}

struct ElevationOutcome {
    int exitCode;
    bool started;
};

void PrintTo(const ElevationOutcome& outcome, std::ostream* out) {
    *out << "exit " << outcome.exitCode;
}

class RunAsAdminOutcomeTest : public RunAsAdminTest,
                              public testing::WithParamInterface<ElevationOutcome> {};

// In every case the recording script ran, so only its exit code decides the result.
TEST_P(RunAsAdminOutcomeTest, RefusedOrUnrunnableElevationGivesFalse) {
    UseElevation(GetParam().exitCode);
    EXPECT_EQ(FUtil.RunAsAdmin(kNoWindow, FTarget, ""), GetParam().started);
    EXPECT_TRUE(FileExists(FRecord));
}

// Exit codes 0 and 1 count as started, while 126 and 127 give false.
INSTANTIATE_TEST_SUITE_P(ExitCodes, RunAsAdminOutcomeTest,
                         testing::Values(ElevationOutcome{0, true}, ElevationOutcome{1, true},
                                         ElevationOutcome{126, false},
                                         ElevationOutcome{127, false}),
                         [](const auto& testCase) {
                             return "Exit" + std::to_string(testCase.param.exitCode);
                         });

}  // namespace
