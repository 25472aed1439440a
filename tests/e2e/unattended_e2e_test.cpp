// The real program left alone: new files, control files, the error log and restarts.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/support/boardtest.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using orvessa::testing::WriteSolidPicture;

using UnattendedTest = BoardE2ETest;

bool Exists(const std::filesystem::path& path) {
    return std::filesystem::exists(path);
}

// Both timers are 1 s. Green must show without a restart, and red after it shows the new file
// joined the cycle instead of replacing the old one.
TEST_F(UnattendedTest, AFileCopiedInWhileRunningIsShown) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\nNewFilesTimer=1000\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kGreen);
    EXPECT_TRUE(WaitForCentre(kGreen));
    EXPECT_TRUE(WaitForCentre(kRed)) << "and the cycle goes on through both";
}

// Writing CLOSE.APP into the start directory must end the process, remove the control file and
// leave no board running.
TEST_F(UnattendedTest, CloseFileEndsTheBoardAndIsDeleted) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\nNewFilesTimer=500\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    startDir_.Write("CLOSE.APP");
    EXPECT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    EXPECT_FALSE(Exists(startDir_.Path() / "CLOSE.APP"));
    EXPECT_TRUE(RunningBoards().empty());
}

// REBOOT.APP must end this process and leave exactly one board with a different pid, which tells a
// restart apart from the same process living on.
TEST_F(UnattendedTest, RebootFileLeavesAFreshCopyRunning) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\nNewFilesTimer=500\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    const pid_t first = board_->Pid();
    startDir_.Write("REBOOT.APP");
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    ASSERT_TRUE(WaitUntil([&] { return RunningBoards().size() == 1; }));
    EXPECT_NE(RunningBoards().front(), first);
    EXPECT_FALSE(Exists(startDir_.Path() / "REBOOT.APP"));
    EXPECT_TRUE(WaitForCentre(kRed)) << "the fresh copy shows the pictures again";
}

TEST_F(UnattendedTest, APictureThatDoesNotDecodeIsLoggedAndTheBoardRestarts) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    // PNG data under a JPEG name.
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kGreen);
    std::filesystem::rename(images_.Path() / "b.png", images_.Path() / "b.jpg");
    StartBoard("NextImageTimer=1000\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    // Kept so that the restarted copy can be told from this one by pid.
    const pid_t first = board_->Pid();

    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); })) << "the board ends itself";
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<pid_t> boards = RunningBoards();
        return boards.size() == 1 && boards.front() != first;
    })) << "and a fresh copy runs";

    const std::string today = TodayInShortDate();
    const std::string path = images_.Text() + "b.jpg";
    // Without a sound server here, each copy's start-up logs that too, around these lines.
    const std::string log = ReadFile("ERROR.LOG");
    const std::string failure = today + ",Picture \"" + path + "\" could not be decoded as JPEG";
    // Prefixing the CRLF anchors the failure at the start of a log line, so a longer line that
    // merely contains the text does not match.
    const size_t at = log.find("\r\n" + failure);
    ASSERT_NE(at, std::string::npos) << log;
    // Start of the line after the failure: at + 2 skips the CRLF before it, find returns the CRLF
    // that ends it, and + 2 steps past that one.
    const size_t next = log.find("\r\n", at + 2) + 2;
    const std::string item = today + ",On Item: " + path + "\r\n";
    // The line right after the failure must be the On Item line for the same path, with today's
    // date and a CRLF end.
    EXPECT_EQ(log.substr(next, item.size()), item) << log;
}

// With RestartOnError=0 the undecodable b.jpg is skipped, so blue from c.png follows red in the
// same single process while the failure is still logged.
TEST_F(UnattendedTest, WithoutRestartTheNextPictureFollowsAFailedOne) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    images_.Write("b.jpg", "not a picture at all");
    WriteSolidPicture(images_.Path() / "c.png", 320, 240, kBlue);
    StartBoard("NextImageTimer=1000\nRestartOnError=0\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    EXPECT_TRUE(WaitForCentre(kBlue));
    EXPECT_TRUE(board_->Running());
    EXPECT_EQ(RunningBoards().size(), 1u);
    EXPECT_NE(ReadFile("ERROR.LOG").find("On Item: " + images_.Text() + "b.jpg"),
              std::string::npos);
}

}  // namespace
}  // namespace orvessa::e2e
