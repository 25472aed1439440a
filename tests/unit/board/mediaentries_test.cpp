// Video and presentation items on the virtual clock: the steps before the player takes them,
// and the built-in player's end of clip.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// Both timers off is how the board waits while a clip plays: neither the picture timer nor the
// schedule may move it on, and only the player's end or stall handling does.
class MediaEntriesTest : public BoardTest {
  protected:
    bool TimersOff() { return !board->NextImageTimer->Enabled() && !board->Schedule->Enabled(); }
};

TEST_F(MediaEntriesTest, AVideoPlaysFullPanelWithBothTimersOffAndTheNextItemFollowsItsEnd) {
    // The clip ends 2500 ms after Play. With NoSound=1 and a start level of 0.8, the volume is set
    // once, to 0, when the clip starts.
    const std::string clip = AddClip("a.mp4", sim::SimClip::EndingAfter(2500));
    AddPicture("b.png", 0x00FF00);
    volume.level = 0.8f;
    WriteConfig("NoSound=1\nNextImageTimer=60000\n");
    Start();
    // The first tick comes after the 60000 ms interval and hands a.mp4 to the player. The call
    // list fixes the order: display, close, file name, open, size to the full 1920 by 1080 panel,
    // rewind, request notification, play.
    Advance(60000);
    EXPECT_EQ(Player().Calls(),
              (std::vector<std::string>{"Display", "Close", "FileName " + clip, "Open",
                                        "DisplayRect 0,0,1920,1080", "Rewind", "Notify", "Play"}));
    EXPECT_EQ(Player().Display(), board->VideoPanel.get());
    EXPECT_TRUE(board->VideoPanel->Visible());
    EXPECT_FALSE(board->WebBrowser1->Visible());
    EXPECT_TRUE(TimersOff());
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.0f}));

    // One millisecond before the clip ends, nothing has been loaded into the picture.
    Advance(2499);
    EXPECT_TRUE(Player().Playing());
    EXPECT_EQ(Image1().LoadCount(), 0);
    // At 62500 ms the end notification loads b.png at once and restarts the picture timer for a
    // full interval from that moment.
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png") << "at the clip's end, whatever the interval says";
    EXPECT_EQ(Player().Notifications(), 1);
    EXPECT_EQ(Player().Calls().back(), "Close");
    EXPECT_FALSE(Player().IsOpen());
    EXPECT_TRUE(board->Schedule->Enabled());
    EXPECT_EQ(clock.DueAt(*board->NextImageTimer), clock.ElapsedMs() + 60000);
    EXPECT_FALSE(board->VideoPanel->Visible()) << "the picture hides the panel";
}

// A clip of length zero ends while the 5000 ms tick that started it is still being handled, so
// b.png appears with the clock still at 5000.
TEST_F(MediaEntriesTest, AClipThatEndsAtOnceMovesOnFromInsideTheTickThatStartedIt) {
    AddClip("a.mp4", sim::SimClip::EndingAfter(0));
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000);
    EXPECT_EQ(ShownName(), "b.png") << "the notification came in the tick's message handling";
    EXPECT_EQ(board->FileIndex, 1);
    EXPECT_EQ(clock.ElapsedMs(), 5000);
    EXPECT_EQ(Player().Notifications(), 1);
    EXPECT_TRUE(board->Schedule->Enabled());
}

// Trace: the tick at 5000 ms plays a.mp4 until 6000, and its end starts b.avi. That clip ends at
// 9000, and only then is c.png loaded.
TEST_F(MediaEntriesTest, TwoClipsInARowEachPlayToTheirEnd) {
    const std::string first = AddClip("a.mp4", sim::SimClip::EndingAfter(1000));
    const std::string second = AddClip("b.avi", sim::SimClip::EndingAfter(3000));
    AddPicture("c.png", 0x0000FF);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(6000);
    EXPECT_EQ(Player().FileName(), second);
    EXPECT_TRUE(Player().Playing());
    Advance(2999);
    EXPECT_EQ(Image1().LoadCount(), 0);
    Advance(1);
    EXPECT_EQ(ShownName(), "c.png");
    EXPECT_EQ(Player().Notifications(), 2);
    const std::vector<std::string>& calls = Player().Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Play"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FileName " + first), 1);
}

TEST_F(MediaEntriesTest, AClipThatStopsMovingIsEndedAfterTheStallLimit) {
    // The clip stops advancing 3000 ms after it starts at 5000.
    AddClip("a.mp4", sim::SimClip::StallingAt(3000));
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000);
    // It plays for three seconds, then shows no progress for the limit of ten.
    Advance(3000 + 10000 - 1);
    EXPECT_TRUE(Player().Playing());
    EXPECT_EQ(Image1().LoadCount(), 0);
    // At 5000 + 3000 + 10000 = 18000 ms the stall limit is reached, and the end is handled like a
    // normal one: one notification, then the next picture.
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_EQ(Player().Notifications(), 1);
}

// An hour of steady progress after the first tick still leaves the clip playing with no picture
// loaded, so only an end or a stall moves on from a clip.
TEST_F(MediaEntriesTest, AClipThatKeepsMovingIsNeverCutShort) {
    AddClip("a.mp4", sim::SimClip::Endless());
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000 + 3600 * 1000);
    EXPECT_TRUE(Player().Playing());
    EXPECT_EQ(Image1().LoadCount(), 0);
}

// With config.ini empty the tick comes at 5000 ms. The open failure logs the player's message,
// then the item's full path; the application ends and one program copy is started.
TEST_F(MediaEntriesTest, AClipThatCannotOpenIsAnItemErrorWithBothTimersOff) {
    InstallRecordingProgramFile();
    AddClip("a.mp4", sim::SimClip::FailingToOpen("Could not determine type of stream."));
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(ReadLog(), "12/15/26,Could not determine type of stream.\r\n12/15/26,On Item: " +
                             images.Text() + "a.mp4\r\n");
    EXPECT_TRUE(application.Terminated());
    EXPECT_TRUE(TimersOff());
    EXPECT_EQ(ProgramStarts(1), 1);
}

// The item's duration of 1000 does not apply to a clip: it plays from 5000 to 12000 ms, its own
// length, before b.png is loaded.
TEST_F(MediaEntriesTest, InPlaylistModeAClipLastsToItsEndWhateverItsDuration) {
    AddClip("a.mp4", sim::SimClip::EndingAfter(7000));
    AddPicture("b.png", 0x00FF00);
    images.Write("playlist.ini",
                 "[Item1]\nFileName=a.mp4\nduration=1000\n[Item2]\nFileName=b.png\n");
    WriteConfig("UsePlaylist=1\n");
    Start();
    Advance(5000 + 6999);
    EXPECT_EQ(Image1().LoadCount(), 0);
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
}

// With UseVLC=1 and no VLC installed, no player is made. The label shows the message and the
// schedule stays on, so the clip is passed over after one ordinary 5000 ms interval.
TEST_F(MediaEntriesTest, WithUseVLCAndNoVLCTheMessageShowsAndTheClipIsSkippedAfterAnInterval) {
    AddClip("a.mp4");
    AddPicture("b.png", 0x00FF00);
    factory.vlcInstalled = false;
    WriteConfig("UseVLC=1\n");
    Start();
    Advance(5000);
    EXPECT_TRUE(Player().Calls().empty());
    EXPECT_EQ(factory.VLCPlayersCreated(), 0);
    EXPECT_TRUE(Label().Visible());
    EXPECT_EQ(Label().Text(), texts::kVLCNotFound);
    EXPECT_TRUE(board->Schedule->Enabled());
    Advance(4999);
    EXPECT_EQ(Image1().LoadCount(), 0);
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");

    // UseVLC is read again at the next video. The tick at 15000 ms wraps back to a.mp4, and this
    // time the built-in player takes it.
    WriteConfig("UseVLC=0\n");
    Advance(5000);
    EXPECT_TRUE(Player().Playing()) << "read at every video";
}

// Closing the window while the clip plays must shut the player without firing its end
// notification, so no next item is started during the close.
TEST_F(MediaEntriesTest, ClosingTheBoardClosesThePlayingClipWithoutANotification) {
    AddClip("a.mp4", sim::SimClip::EndingAfter(2000));
    WriteConfig("");
    Start();
    Advance(5000);
    ASSERT_TRUE(Player().Playing());
    Window().Close();
    EXPECT_FALSE(Player().IsOpen());
    EXPECT_EQ(Player().Notifications(), 0);
}

// A presentation goes to the presentation hook with its full path and uses the video panel. Unlike
// a clip, it leaves the schedule on and turns off only the picture timer.
TEST_F(MediaEntriesTest, APresentationShowsItsPanelAndLeavesTheScheduleOn) {
    images.Write("a.pps", "slides");
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(presentation.shown, (std::vector<std::string>{images.Text() + "a.pps"}));
    EXPECT_TRUE(board->VideoPanel->Visible());
    EXPECT_TRUE(board->Schedule->Enabled());
    EXPECT_FALSE(board->NextImageTimer->Enabled());
}

TEST_F(MediaEntriesTest, NoSoundIsReadAtEachItemAndTheStartLevelComesBack) {
    AddClip("a.mp4", sim::SimClip::Endless());
    images.Write("b.ppt", "slides");
    volume.level = 0.6f;
    WriteConfig("NoSound=1\n");
    Start();
    Advance(5000);
    // NoSound=1 muted the clip when it started.
    ASSERT_EQ(volume.level, 0.0f);
    WriteConfig("NoSound=0\n");
    // The clip is endless, so the test switches the picture timer on itself to reach the
    // presentation's tick.
    board->NextImageTimer->SetEnabled(true);
    Advance(5000);
    // The presentation's tick reads NoSound=0 and restores the start level of 0.6 instead of
    // keeping the mute.
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.0f, 0.6f}));
    Window().Close();
    // Closing leaves the start level in place.
    EXPECT_EQ(volume.level, 0.6f);
}

// With hasOutput false, start-up logs the missing device once. The item then skips the volume step
// instead of failing on it.
TEST_F(MediaEntriesTest, WithoutASoundOutputItemsLeaveTheVolumeAlone) {
    AddClip("a.mp4", sim::SimClip::Endless());
    volume.hasOutput = false;
    WriteConfig("NoSound=1\n");
    Start();
    Advance(5000);
    EXPECT_TRUE(Player().Playing()) << "the clip still plays";
    EXPECT_EQ(ReadLog(), "12/15/26,No default audio output device\r\n")
        << "only start-up found the output missing; the item itself did not fail";
}

}  // namespace
}  // namespace orvessa::testing
