// Start-up and close of the board on the simulated machine.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// Uses the board fixture unchanged.
class StartupTest : public BoardTest {};

// Without config.ini the start directory becomes the images folder and every setting takes its
// default.
TEST_F(StartupTest, WithoutConfigTheBoardShowsItsOwnFolderWithTheDefaults) {
    WriteSolidPicture(startDir.Path() / "own.png", 32, 32, 0xFF0000);
    Start();
    EXPECT_EQ(board->filepath->Text(), startDir.Text());
    // The default intervals are 5000 ms between slides and 30000 ms between new-file checks.
    EXPECT_EQ(board->NextImageTimer->Interval(), 5000);
    EXPECT_EQ(board->NewFilesTimer->Interval(), 30000);
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    EXPECT_TRUE(board->NewFilesTimer->Enabled());
    EXPECT_TRUE(board->Schedule->Enabled());
    EXPECT_FALSE(board->WBScroll->Enabled());
    // The window takes the bounds of monitor 0.
    EXPECT_EQ(Window().GetBounds(), (Bounds{0, 0, 1920, 1080}));
    EXPECT_TRUE(Window().BorderlessBlackOnTop());
    EXPECT_TRUE(Window().CursorHidden());
    EXPECT_TRUE(Window().DoubleBuffered());
    EXPECT_FALSE(Image1().Stretch());
    EXPECT_TRUE(Image1().Proportional());
    EXPECT_FALSE(board->PlaylistMode);
    EXPECT_FALSE(board->PollDrive);
    EXPECT_FALSE(board->KeepAwake);
    // FileIndex is -1 before the first tick, so that the first tick moves it to index 0.
    EXPECT_EQ(board->FileIndex, -1);
    EXPECT_FALSE(screenSaver.active);
    EXPECT_EQ(board->StartVolume, 0.5f);
    EXPECT_FALSE(application.ErrorBox().IsOpen());

    Advance(5000);
    EXPECT_EQ(ShownName(), "own.png");
}

TEST_F(StartupTest, ChildrenArePlacedOverTheWholeWindow) {
    monitors.monitors = {{0, 0, 1280, 720}};
    WriteConfig("");
    Start();
    // VideoPanel is cast to the simulated panel to reach its alignment flag.
    auto& videoPanel = dynamic_cast<sim::SimPanel&>(*board->VideoPanel);
    EXPECT_TRUE(videoPanel.AlignedToClient());
    EXPECT_EQ(videoPanel.GetBounds(), (Bounds{0, 0, 1280, 720}));
    EXPECT_FALSE(videoPanel.Visible());
    EXPECT_EQ(Label().GetBounds(), (Bounds{0, 0, 1280, 720}));
    EXPECT_TRUE(Label().Transparent());
    EXPECT_FALSE(board->WebBrowser1->Visible());
    EXPECT_FALSE(board->BlankPanel->Visible());
    // The blank panel keeps its initial text "s" until a schedule sets one.
    EXPECT_EQ(board->BlankPanel->Text(), "s");
    EXPECT_FALSE(board->filepath->Visible());
}

TEST_F(StartupTest, MonitorPlacementFollowsTheClampAndTheOffsets) {
    struct Case {
        const char* keys;
        Bounds window;
        int monitorIndex;
    };
    // A missing ShowOnMonitor means monitor 0, and an index past the last monitor is clamped to
    // it. The offsets shift the monitor's origin and MaxWidth and MaxHeight cap the size, with key
    // names read without regard to case and 0x10 read as 16. For example, monitor 1 at left 1920
    // with OffsetX=100 gives left 2020 and width min(1280, 1024) = 1024.
    const Case cases[] = {
        {"", {0, 0, 1920, 1080}, 0},
        {"ShowOnMonitor=1\n", {1920, 0, 1280, 1024}, 1},
        {"ShowOnMonitor=3\n", {1920, 0, 1280, 1024}, 1},
        {"ShowOnMonitor=1\nOffsetX=100\nMaxWidth=1024\n", {2020, 0, 1024, 1024}, 1},
        {"OffsetX=100\n", {100, 0, 1920, 1080}, 0},
        {"OffSetY=-20\nMaxHeight=500\n", {0, -20, 1920, 500}, 0},
        {"offsetx=0x10\n", {16, 0, 1920, 1080}, 0},
        {"OffsetX=2147483647\nShowOnMonitor=1\n", {2147483647, 0, 1280, 1024}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        monitors.monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
        // Each case builds its frame on a fresh factory so no window from an earlier case is
        // measured. The frame's constructor alone does the placement.
        sim::SimFormFactory fresh{clock};
        WriteConfig(c.keys);
        TMainFrm frame(fresh, services);
        EXPECT_EQ(fresh.Window().GetBounds(), c.window);
        EXPECT_EQ(frame.MonitorIndex, c.monitorIndex);
        EXPECT_FALSE(application.ErrorBox().IsOpen());
    }
}

// Unlike an index that is too large, -1 is not clamped. Start-up stops with this report, while the
// Schedule timer stays enabled.
TEST_F(StartupTest, ANegativeMonitorStopsStartUpWithAReportButTheScheduleRuns) {
    WriteConfig("ShowOnMonitor=-1\n");
    Start();
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_EQ(application.ErrorBox().Text(), "List index out of bounds (-1)");
    EXPECT_EQ(application.ErrorBox().Caption(), texts::kApplicationTitle);
    // The window keeps its initial 819x536 bounds and its initial style.
    EXPECT_EQ(Window().GetBounds(), (Bounds{0, 0, 819, 536})) << "never placed";
    EXPECT_FALSE(Window().BorderlessBlackOnTop());
    EXPECT_FALSE(board->NextImageTimer->Enabled());
    EXPECT_TRUE(board->Schedule->Enabled());
    // FileIndex keeps 0 because start-up stopped before setting -1.
    EXPECT_EQ(board->FileIndex, 0) << "the step that sets -1 was not reached";
}

TEST_F(StartupTest, AMissingImagesFolderStopsStartUpWithAReport) {
    WriteConfig("ImagesFolder=" + images.Text() + "missing/\n");
    Start();
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_NE(application.ErrorBox().Text().find("missing"), std::string::npos);
    // filepath keeps its initial text, and the slide timer is not started.
    EXPECT_EQ(board->filepath->Text(), "filepath");
    EXPECT_FALSE(board->NextImageTimer->Enabled());
}

// Integers accept $ and 0x hexadecimal, and a value that does not convert, such as 5000ms, keeps
// the default of 30000. A boolean is true only for a nonzero integer, so -1 and 0x10 are true
// while "true" and "yes" are false.
TEST_F(StartupTest, StartUpValuesAreReadOnceAndConvertedByTheReadingRules) {
    WriteConfig(
        "NextImageTimer=$10\nNewFilesTimer=5000ms\nStretchImage=true\nKeepAspectRatio=0\n"
        "PollSourceDrive=-1\nShowFileName=0x10\nStopScreenSaver=yes\n");
    Start();
    EXPECT_EQ(board->NextImageTimer->Interval(), 16);
    EXPECT_EQ(board->NewFilesTimer->Interval(), 30000);
    EXPECT_FALSE(Image1().Stretch());
    EXPECT_FALSE(Image1().Proportional());
    EXPECT_TRUE(board->PollDrive);
    EXPECT_TRUE(board->ShowFileNames);
    EXPECT_FALSE(board->KeepAwake);
}

// Without an output device the fault is logged once, date first. Start-up and close both go on
// without the volume.
TEST_F(StartupTest, ABoardWithoutSoundOutputLogsItOnceAndStartsAllTheSame) {
    volume.hasOutput = false;
    AddPicture("a.png", 0xFF0000);
    WriteConfig("");
    Start();
    EXPECT_EQ(ReadLog(), "12/15/26,No default audio output device\r\n");
    EXPECT_FALSE(application.ErrorBox().IsOpen());
    EXPECT_EQ(Window().GetBounds(), (Bounds{0, 0, 1920, 1080})) << "start-up went on";
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    Advance(5000);
    EXPECT_EQ(ShownName(), "a.png");
    Window().Close();
    EXPECT_TRUE(Window().Closed()) << "closing needs no volume either";
    EXPECT_EQ(ReadLog(), "12/15/26,No default audio output device\r\n") << "logged once";
}

// The level read at start-up, 0.7, is the only level ever set, and it is written back at close
// although the level has since become 0.2.
TEST_F(StartupTest, ClosingSetsTheStartVolumeBack) {
    volume.level = 0.7f;
    WriteConfig("");
    Start();
    volume.level = 0.2f;
    Window().Close();
    EXPECT_TRUE(Window().Closed());
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.7f}));
}

// Restoring the volume is part of closing. When it fails, the failure is reported and the window
// stays open.
TEST_F(StartupTest, ACloseThatCannotRestoreTheVolumeIsReportedAndTheWindowStays) {
    WriteConfig("");
    Start();
    volume.hasOutput = false;
    Window().Close();
    EXPECT_FALSE(Window().Closed());
    EXPECT_TRUE(application.ErrorBox().IsOpen());
}

}  // namespace
}  // namespace orvessa::testing
