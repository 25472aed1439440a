// The error log and the restart decision, on the virtual clock.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// The virtual clock's day under the C library's default short date (month/day/two-digit year).
constexpr const char* kToday = "12/15/26";

class ErrorLogTest : public BoardTest {
  protected:
    // a.png shows, b.jpg holds PNG data and fails to decode, c.png shows.
    void AddBadPictureBetweenGoodOnes() {
        AddPicture("a.png", 0xFF0000);
        // b.jpg gets c.png's bytes, so its name says JPEG while its data is PNG.
        std::filesystem::copy_file(AddPicture("c.png", 0x0000FF), images.Path() / "b.jpg");
    }
};

TEST_F(ErrorLogTest, AFailedItemWritesTwoLinesAndRestartsTheBoard) {
    InstallRecordingProgramFile();
    AddBadPictureBetweenGoodOnes();
    WriteConfig("");
    Start();
    // Two turns of 5000 ms: a.png shows, then b.jpg fails.
    Advance(5000 * 2);

    const std::string log = ReadLog();
    const std::string firstLine = std::string(kToday) + ",";
    // rfind(x, 0) can match only at position 0, so the log must begin with today's date and a
    // comma.
    ASSERT_EQ(log.rfind(firstLine, 0), 0u) << log;
    const std::string secondLine = std::string(kToday) + ",On Item: " + images.Text() + "b.jpg\r\n";
    ASSERT_GE(log.size(), secondLine.size());
    EXPECT_EQ(log.substr(log.size() - secondLine.size()), secondLine);
    EXPECT_NE(log.find("b.jpg"), log.find("On Item")) << "the message itself names the file";
    // Exactly the message line and the On Item line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);

    EXPECT_EQ(ProgramStarts(1), 1);
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(Window().Closed()) << "a restart does not run the close handling";
    EXPECT_TRUE(volume.levelsSet.empty());
}

TEST_F(ErrorLogTest, WithoutRestartTheCycleGoesOnAndEachTurnIsLoggedAgain) {
    InstallRecordingProgramFile();
    AddBadPictureBetweenGoodOnes();
    WriteConfig("RestartOnError=0\n");
    Start();
    // Here b.jpg has failed once, giving two log lines.
    Advance(5000 * 2);
    EXPECT_FALSE(application.Terminated());
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    EXPECT_TRUE(board->Schedule->Enabled());
    Advance(5000);
    EXPECT_EQ(ShownName(), "c.png");
    // Turns at 20000, 25000 and 30000 show a.png, fail b.jpg again and show c.png, adding a second
    // pair of lines: four in all.
    Advance(5000 * 3);
    const std::string log = ReadLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_EQ(ProgramStarts(0), 0);
}

TEST_F(ErrorLogTest, TheRestartDecisionIsReadAtEachError) {
    InstallRecordingProgramFile();
    AddBadPictureBetweenGoodOnes();
    WriteConfig("RestartOnError=0\n");
    Start();
    Advance(5000 * 2);
    ASSERT_FALSE(application.Terminated());
    // Only the restart setting changes; b.jpg fails again at 25000, and that failure ends the
    // board.
    WriteConfig("RestartOnError=1\n");
    Advance(5000 * 3);
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(ProgramStarts(1), 1);
}

TEST_F(ErrorLogTest, AMultiLineOrWrappedMessageContinuesOnLinesWithoutADate) {
    images.Write("a.ppt", "slides");
    // The newline inside the message and the nested inner error each give a line with no date,
    // before the On Item line.
    presentation.failWith = "the presentation cannot open\nthe server said no";
    presentation.innerError = "filter missing";
    WriteConfig("RestartOnError=0\n");
    Start();
    Advance(5000);
    EXPECT_EQ(ReadLog(),
              std::string(kToday) +
                  ",the presentation cannot open\r\nthe server said no\r\nfilter missing\r\n" +
                  kToday + ",On Item: " + images.Text() + "a.ppt\r\n");
}

TEST_F(ErrorLogTest, LinesAreAppendedToAnExistingLog) {
    // New lines go after the existing content.
    startDir.Write("ERROR.LOG", "earlier,line\r\n");
    AddClip("a.mp4", sim::SimClip::FailingToOpen("broken"));
    WriteConfig("RestartOnError=0\n");
    Start();
    Advance(5000);
    EXPECT_EQ(ReadLog().rfind("earlier,line\r\n" + std::string(kToday) + ",broken\r\n", 0), 0u);
}

TEST_F(ErrorLogTest, ALogThatCannotBeWrittenIsReportedAfterTheDecision) {
    // A directory named ERROR.LOG makes opening the log as a file fail.
    std::filesystem::create_directory(startDir.Path() / "ERROR.LOG");
    AddClip("a.mp4", sim::SimClip::FailingToOpen("broken"));
    WriteConfig("RestartOnError=0\n");
    Start();
    Advance(5000);
    EXPECT_TRUE(board->NextImageTimer->Enabled()) << "the cycle goes on";
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_NE(application.ErrorBox().Text().find("ERROR.LOG"), std::string::npos);
}

TEST_F(ErrorLogTest, ALogThatCannotBeWrittenStillRestartsWithoutABox) {
    InstallRecordingProgramFile();
    std::filesystem::create_directory(startDir.Path() / "ERROR.LOG");
    AddClip("a.mp4", sim::SimClip::FailingToOpen("broken"));
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(ProgramStarts(1), 1);
    EXPECT_FALSE(application.ErrorBox().IsOpen()) << "an ending program opens no box";
}

TEST_F(ErrorLogTest, AnErrorBeforeTheFirstEntryLogsOneLineAndReportsTheLookup) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("RestartOnError=0\n");
    Start();
    // With focus refused, the tick fails before an item is chosen. The log gets one line, and the
    // lookup at index -1 shows in the box.
    Window().SetFocusable(false);
    Advance(5000);
    EXPECT_EQ(ReadLog(), std::string(kToday) + ",Cannot focus a disabled or invisible window\r\n");
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_EQ(application.ErrorBox().Text(), "List index out of bounds (-1)");
    EXPECT_TRUE(board->NextImageTimer->Enabled());
}

TEST_F(ErrorLogTest, AListingThatShrinksWhileTheTickHandlesMessagesFailsTheItemLookup) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    images.Write("c.ppt", "slides");
    presentation.failWith = "broken";
    // A refresh that has lost two files runs in the messages the failed tick handles.
    presentation.whilePresenting = [this] {
        // Posted rather than run at once, so the files vanish while the failing tick handles
        // messages, leaving the list shorter than index 2.
        clock.Post([this] {
            std::filesystem::remove(images.Path() / "a.png");
            std::filesystem::remove(images.Path() / "b.png");
            board->FileListBox.Update();
        });
    };
    WriteConfig("RestartOnError=0\n");
    Start();
    // a.png, b.png, then c.ppt at index 2 fails.
    Advance(5000 * 3);
    EXPECT_EQ(ReadLog(), std::string(kToday) + ",broken\r\n");
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_EQ(application.ErrorBox().Text(), "List index out of bounds (2)");
    EXPECT_TRUE(board->NextImageTimer->Enabled());
}

TEST_F(ErrorLogTest, WithoutProgramFileTheRestartOnlyEndsTheBoard) {
    AddClip("a.mp4", sim::SimClip::FailingToOpen("broken"));
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_TRUE(application.Terminated());
    // With no program file in the start directory nothing is started, yet the board still ends.
    EXPECT_EQ(ProgramStarts(0), 0);
}

}  // namespace
}  // namespace orvessa::testing
