// The standard error report of the real program: a box that nobody has to answer. Every timer
// keeps its schedule while it is open, and the board recovers by itself once the fault is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "tests/e2e/support/boardtest.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::TempFolder;
using orvessa::testing::WriteSolidPicture;

class ErrorReportTest : public BoardE2ETest {
  protected:
    int ErrorBoxes() {
        const std::vector<std::string> titles = VisibleWindowTitles(xvfb_.Display());
        return static_cast<int>(std::count(titles.begin(), titles.end(), kErrorBoxTitle));
    }
    // A corner of the screen, clear of the box in the middle.
    uint32_t CornerColour() { return Screen().At(100, 100); }
};

TEST_F(ErrorReportTest, AFolderThatGoesAwayAndComesBackIsListedAgainWithTheBoxStillOpen) {
    WriteSolidPicture(images_.Path() / "a.png", 1920, 1080, kRed);
    StartBoard("NextImageTimer=500\nNewFilesTimer=500\n");
    ASSERT_TRUE(WaitUntil([&] { return CloseTo(CornerColour(), kRed); }));

    const std::filesystem::path away = images_.Path().string() + "-away";
    std::filesystem::rename(images_.Path(), away);
    ASSERT_TRUE(WaitUntil([&] { return ErrorBoxes() == 1; })) << board_->Output();
    startDir_.Write("CLOSE.APP");
    WriteSolidPicture(away / "b.png", 1920, 1080, kGreen);
    EXPECT_TRUE(HoldsThroughout([&] { return board_->Running() && ErrorBoxes() <= 1; }, 2s))
        << "the control file waits while the folder is away, and the box is not repeated";

    std::filesystem::rename(away, images_.Path());
    std::filesystem::remove(startDir_.Path() / "CLOSE.APP");
    EXPECT_TRUE(WaitUntil([&] { return CloseTo(CornerColour(), kGreen); }))
        << "the picture copied in meanwhile is listed and shown";
    EXPECT_EQ(ErrorBoxes(), 1) << "nobody has answered the box";
    startDir_.Write("CLOSE.APP");
    EXPECT_TRUE(WaitUntil([&] { return !board_->Running(); }));
}

TEST_F(ErrorReportTest, AHolidayThatIsNotADateThenACorrectOneLetsTheScheduleFollowTheClock) {
    WriteSolidPicture(images_.Path() / "a.png", 1920, 1080, kRed);
    const std::string schedule = "[SCHEDULE]\nEnableSchedule=1\n";
    StartBoard("NextImageTimer=500\n", schedule + "[HOLIDAYS]\nChristmas=the 25th\n");
    ASSERT_TRUE(WaitUntil([&] { return ErrorBoxes() == 1; }, 20s)) << board_->Output();
    EXPECT_TRUE(CloseTo(CornerColour(), kRed)) << "the board stays as it was";

    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nNextImageTimer=500\n" + schedule +
                                      "[HOLIDAYS]\nToday=" + TodayInShortDate() + "\n");
    EXPECT_TRUE(WaitUntil([&] { return CornerColour() == kBlack; }, 20s))
        << "the next schedule check finds today a holiday and darkens the board";
    EXPECT_EQ(ErrorBoxes(), 1);
}

TEST_F(ErrorReportTest, AFailedStartUpShowsOneBoxAndLeavesExactlyOneBoard) {
    // A monitor that does not exist, and an images folder on a share not mounted yet.
    WriteSolidPicture(startDir_.Path() / "a.png", 320, 240, kRed);
    startDir_.Write("config.ini", "[MAIN]\nShowOnMonitor=-1\nNextImageTimer=500\n");
    board_.emplace(xvfb_.Display(), startDir_.Path());
    board_->Start();
    // On a display of its own, so that the two windows do not hide each other.
    XvfbServer otherDisplay;
    TempFolder otherStartDir;
    otherStartDir.Write("config.ini", "[MAIN]\nImagesFolder=/mnt/not-mounted-yet/\n");
    BoardProcess other(otherDisplay.Display(), otherStartDir.Path());
    other.Start();

    auto otherBoxes = [&] {
        const std::vector<std::string> titles = VisibleWindowTitles(otherDisplay.Display());
        return std::count(titles.begin(), titles.end(), kErrorBoxTitle);
    };
    ASSERT_TRUE(WaitUntil([&] { return ErrorBoxes() == 1 && otherBoxes() == 1; }))
        << board_->Output() << other.Output();
    EXPECT_TRUE(HoldsThroughout(
        [&] {
            return RunningBoards().size() == 1 &&
                   ProcessesRunning(otherStartDir.Path() / "orvessa").size() == 1;
        },
        30s))
        << board_->Output() << other.Output();
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_EQ(otherBoxes(), 1);
    EXPECT_TRUE(Screen().Any(0, 0, 1920, 1080, [](uint32_t c) { return CloseTo(c, kRed); }))
        << "the schedule check started the cycle of the board that found its pictures";
}

}  // namespace
}  // namespace orvessa::e2e
