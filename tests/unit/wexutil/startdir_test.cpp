/*
 * Checks TWexUtil's StartDir and Relaunch against the real file system and real processes.
 * StartDir must name the test binary's folder with a trailing '/', and its answer must not change
 * when the current directory does. Relaunch must start a script named "orvessa" in that folder,
 * with no arguments, and collect it once it ends. The script reports back through files in a
 * scratch folder, which the test polls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

const std::string kTestBinaryDir = WEXUTIL_TEST_BINARY_DIR;

// Resolves symlinks, "." and ".." and drops a trailing '/', so two spellings of one folder compare
// equal; throws when the path does not exist.
std::string Canonical(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

TEST(StartDirTest, NamesTheTestProgramsDirectoryWithATrailingSlash) {
    const std::string startDir = TWexUtil().StartDir();
    ASSERT_FALSE(startDir.empty());
    EXPECT_EQ(startDir.back(), '/');
    EXPECT_EQ(Canonical(startDir), Canonical(kTestBinaryDir));
}

TEST(StartDirTest, DoesNotFollowTheCurrentDirectory) {
    const TWexUtil util;
    const std::string before = util.StartDir();
    const TempDir elsewhere;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The scratch folder exists before the move, and the old directory is restored before the
    // expectation and before that folder is removed at scope end.
    std::filesystem::current_path(elsewhere.Path());
    const std::string after = util.StartDir();
    std::filesystem::current_path(previous);
    EXPECT_EQ(after, before);
}

// The restart starts the file "orvessa" beside the running program, whatever that is called.
class RelaunchTest : public testing::Test {
  protected:
    void SetUp() override {
        FProgram = TWexUtil().StartDir() + "orvessa";
        // A file already there is never overwritten or removed: the test is skipped and FCreated
        // stays false, so TearDown leaves it.
        if (FileExists(FProgram)) {
            GTEST_SKIP() << FProgram << " exists already and is left alone";
        }
        // The pid goes to pid.tmp and is renamed last, so once "pid" exists the program and args
        // files are complete.
        WriteScript(FProgram, "echo $$ > " + ShellQuote(FScratch / "pid.tmp") + "\n" +
                                  RecordArgumentsTo(FScratch / "args") + "\n" +
                                  "printf '%s' \"$0\" > " + ShellQuote(FScratch / "program") +
                                  "\n" + "mv " + ShellQuote(FScratch / "pid.tmp") + " " +
                                  ShellQuote(FScratch / "pid"));
        FCreated = true;
    }
    void TearDown() override {
        if (FCreated) {
            std::filesystem::remove(FProgram);
        }
    }

    TempDir FScratch;
    std::string FProgram;
    bool FCreated = false;
};

TEST_F(RelaunchTest, StartsTheFixedProgramFileWithoutArgumentsAndCollectsIt) {
    TWexUtil().Relaunch();

    ASSERT_TRUE(WaitForFile(FScratch / "pid"));
    EXPECT_EQ(ReadFile(FScratch / "program"), FProgram);
    // With no arguments the record loop writes nothing, yet its redirection still creates the
    // file, which ReadRecord reads as an empty list.
    EXPECT_EQ(ReadRecord(FScratch / "args"), std::vector<std::string>{});
    // A process that ended but was not reaped still shows state 'Z', so this holds only once the
    // relaunched script has been collected.
    EXPECT_TRUE(WaitUntilCollected(ReadPid(FScratch / "pid")));
}

}  // namespace
