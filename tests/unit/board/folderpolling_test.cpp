// Re-reading the folder and the control files, on the virtual clock.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// Adds no members; each test builds the images folder, config.ini and control files through the
// BoardTest helpers, then calls Start and moves time only with Advance.
class FolderPollingTest : public BoardTest {};

TEST_F(FolderPollingTest, AnAddedFileTakesItsSortedPlaceAndTheIndexStays) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("c.png", 0x0000FF);
    WriteConfig("NewFilesTimer=1000\nNextImageTimer=5000\n");
    Start();
    // The first picture tick comes at 5000 ms and shows a.png, so FileIndex is 0 when b.png is
    // added.
    Advance(5000);
    ASSERT_EQ(ShownName(), "a.png");
    AddPicture("b.png", 0x00FF00);
    // The refresh at 6000 ms lists b.png between a.png and c.png, and FileIndex still holding 0
    // shows the board keeps its index rather than shifting it.
    Advance(1000);
    EXPECT_EQ(board->FileIndex, 0);
    EXPECT_EQ(board->FileListBox.Count(), 3);
    // The picture tick at 10000 ms steps from index 0 to index 1, and the refresh has put b.png
    // there.
    Advance(4000);
    EXPECT_EQ(ShownName(), "b.png");
}

TEST_F(FolderPollingTest, ADeletedFileIsSkippedThenLeavesTheListing) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    AddPicture("c.png", 0x0000FF);
    // A refresh interval of 12000 puts the picture tick at 10000 before any refresh, so b.png is
    // still listed when its turn comes.
    WriteConfig("NewFilesTimer=12000\nNextImageTimer=5000\n");
    Start();
    Advance(5000);
    std::filesystem::remove(images.Path() / "b.png");
    Advance(5000);
    EXPECT_EQ(board->FileIndex, 1) << "its turn came before the refresh: skipped silently";
    EXPECT_EQ(ShownName(), "a.png");
    EXPECT_FALSE(Label().Visible());
    // The refresh runs at 12000 ms and rebuilds the listing without b.png.
    Advance(2000);
    EXPECT_EQ(board->FileListBox.Count(), 2) << "the refresh has dropped it";
    // The tick at 15000 ms steps from index 1 to index 2, which no longer exists in the two-entry
    // listing.
    Advance(3000);
    EXPECT_EQ(board->FileIndex, 0) << "index 2 is past the shorter listing";
}

TEST_F(FolderPollingTest, CloseFileClosesTheBoardAndIsDeleted) {
    WriteConfig("NewFilesTimer=1000\n");
    Start();
    startDir.Write("CLOSE.APP");
    Advance(1000);
    EXPECT_TRUE(Window().Closed());
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(std::filesystem::exists(startDir.Path() / "CLOSE.APP"));
    // levelsSet holds exactly one setting, 0.5, which the close handling writes.
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.5f})) << "the close handling ran";
}

// Both files are in place before the single refresh at 1000 ms. REBOOT.APP starts one program
// copy, and each file asks the window to close, which gives two close requests and two volume
// settings.
TEST_F(FolderPollingTest, BothControlFilesActInOneRun) {
    InstallRecordingProgramFile();
    WriteConfig("NewFilesTimer=1000\n");
    Start();
    startDir.Write("CLOSE.APP");
    startDir.Write("REBOOT.APP");
    Advance(1000);
    EXPECT_FALSE(std::filesystem::exists(startDir.Path() / "CLOSE.APP"));
    EXPECT_FALSE(std::filesystem::exists(startDir.Path() / "REBOOT.APP"));
    EXPECT_EQ(ProgramStarts(1), 1);
    EXPECT_EQ(Window().CloseRequests(), 2);
    EXPECT_EQ(volume.levelsSet.size(), 2u) << "the close handling runs twice";
    EXPECT_TRUE(application.Terminated());
}

TEST_F(FolderPollingTest, RebootStartsAFreshCopyAndCloses) {
    InstallRecordingProgramFile();
    WriteConfig("NewFilesTimer=1000\n");
    Start();
    startDir.Write("REBOOT.APP");
    Advance(1000);
    EXPECT_EQ(ProgramStarts(1), 1);
    EXPECT_TRUE(Window().Closed());
    EXPECT_FALSE(std::filesystem::exists(startDir.Path() / "REBOOT.APP"));
}

// Without InstallRecordingProgramFile there is no program file to start, and the board must still
// close without opening an error box.
TEST_F(FolderPollingTest, RebootWithoutProgramFileOnlyCloses) {
    WriteConfig("NewFilesTimer=1000\n");
    Start();
    startDir.Write("REBOOT.APP");
    Advance(1000);
    EXPECT_TRUE(Window().Closed());
    EXPECT_FALSE(application.ErrorBox().IsOpen());
}

// A directory with the control file's name must not act: after three refreshes the window is still
// open and the directory is left in place.
TEST_F(FolderPollingTest, AControlFileThatIsAFolderIsIgnored) {
    WriteConfig("NewFilesTimer=1000\n");
    Start();
    std::filesystem::create_directory(startDir.Path() / "CLOSE.APP");
    Advance(3000);
    EXPECT_FALSE(Window().Closed());
    EXPECT_TRUE(std::filesystem::is_directory(startDir.Path() / "CLOSE.APP"));
}

TEST_F(FolderPollingTest, AnUnreachableFolderIsReportedEveryRunUntilItIsBack) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NewFilesTimer=1000\nNextImageTimer=60000\n");
    Start();
    ASSERT_EQ(board->FileListBox.Count(), 2);
    // Moving the folder away makes every refresh fail to read it while CLOSE.APP waits in the
    // start folder.
    const std::filesystem::path moved = images.Path().string() + "-away";
    std::filesystem::rename(images.Path(), moved);
    startDir.Write("CLOSE.APP");

    // The refreshes at 1000, 2000 and 3000 ms all fail. The first opens the box, and the next two
    // are counted into its text instead of opening new boxes.
    Advance(3000);
    EXPECT_EQ(application.ErrorBox().TimesOpened(), 1) << "one box, the repeats folded into it";
    EXPECT_NE(application.ErrorBox().Text().find("2 more times"), std::string::npos);
    EXPECT_EQ(board->FileListBox.Count(), 2) << "the last good listing stays";
    EXPECT_FALSE(Window().Closed()) << "control files wait while the folder is away";
    EXPECT_TRUE(std::filesystem::exists(startDir.Path() / "CLOSE.APP"));

    // Nobody answers the box: the next run finds the folder and the control file.
    std::filesystem::rename(moved, images.Path());
    // The fourth refresh reads the folder again and then handles the waiting CLOSE.APP, and no
    // further box opens.
    Advance(1000);
    EXPECT_EQ(board->FileListBox.Count(), 2);
    EXPECT_TRUE(Window().Closed());
    EXPECT_EQ(application.ErrorBox().TimesOpened(), 1);
}

}  // namespace
}  // namespace orvessa::testing
