// Videos through VLC in the real program, with libVLC present and made unloadable: clips made
// at test time, one colour each, checked by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/boardtexts.h"
#include "tests/e2e/support/boardtest.h"
#include "tests/support/clips.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidClip;
using orvessa::testing::WriteSolidPicture;

// Adds only the error-log check; NoItemFailed is true as long as no On Item line has been logged.
class VLCTest : public BoardE2ETest {
  protected:
    bool NoItemFailed() { return ReadFile("ERROR.LOG").find("On Item:") == std::string::npos; }
};

TEST_F(VLCTest, AClipFillsTheWindowAndThePictureFollowsItsEnd) {
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 2.0);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    images_.Write("playlist.ini",
                  "[Item1]\nFileName=a.mp4\nduration=60000\n"
                  "[Item2]\nFileName=b.png\nduration=60000\n");
    // The same playlist as the built-in player's test, with UseVLC=1 added.
    StartBoard("UsePlaylist=1\nUseVLC=1\nNextImageTimer=1000\n");
    ASSERT_TRUE(WaitForCentre(kBlue)) << board_->Output();
    const auto clipSeen = std::chrono::steady_clock::now();
    const ScreenImage screen = Screen();
    // Corners are sampled two pixels in from each edge rather than at the outermost pixels.
    for (const auto& [x, y] : {std::pair{2, 2}, {1917, 2}, {2, 1077}, {1917, 1077}}) {
        EXPECT_TRUE(CloseTo(screen.At(x, y), kBlue))
            << "stretched over the whole window, at " << x << "," << y;
    }
    ASSERT_TRUE(WaitForCentre(kRed));
    // 2 s of clip plus 2 s of slack; the 60 s playlist duration would keep the clip far longer if
    // its end were not followed.
    EXPECT_LT(std::chrono::steady_clock::now() - clipSeen, 2s + 2s)
        << "the picture follows the clip's end, not the interval";
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(VLCTest, AClipWhoseNameNeedsEncodingPlays) {
    // The name holds a space, #, %, + and non-ASCII bytes, all of which need encoding in a URL.
    WriteSolidClip(images_.Path() / "a clip #1 100%+\xC3\xA9.mp4", 320, 240, kBlue, 1.5);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    StartBoard("UseVLC=1\nNextImageTimer=1000\n");
    EXPECT_TRUE(WaitForCentre(kBlue)) << board_->Output();
    EXPECT_TRUE(WaitForCentre(kRed));
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

// Without a loadable libVLC the VLC path only says so, which tells the players apart: after the
// edit the same clip plays, without a restart.
TEST_F(VLCTest, EditingUseVLCSwitchesTheNextVideoToTheBuiltInPlayer) {
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 1.0);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    // ORVESSA_LIBVLC names a path in the start directory where no file is written, so libVLC
    // cannot be loaded.
    StartBoard("UseVLC=1\nNextImageTimer=1500\n", "",
               {"ORVESSA_LIBVLC=" + (startDir_.Path() / "no-libvlc.so.5").string()});
    ASSERT_TRUE(WaitForCentre(kRed)) << board_->Output();
    // For a full 3 s blue never reaches the centre, so the clip is not played while VLC is asked
    // for.
    EXPECT_TRUE(HoldsThroughout([&] { return !CloseTo(CentreColour(), kBlue); }, 3s))
        << "no clip while VLC is asked for";
    // Kept to check that the edit is picked up by the same process, not by a restart.
    const pid_t board = board_->Pid();
    // Rewrites config.ini with UseVLC=0 and the same 1.5 s interval.
    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nUseVLC=0\nNextImageTimer=1500\n");
    EXPECT_TRUE(WaitForCentre(kBlue)) << "the built-in player plays it";
    // Exactly one board is running, and it is the original one.
    EXPECT_EQ(RunningBoards(), std::vector<pid_t>{board});
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(VLCTest, WithoutALoadableLibVLCTheMessageShowsAndTheBoardGoesOn) {
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 1.0);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    StartBoard("UseVLC=1\nNextImageTimer=2000\n", "",
               {"ORVESSA_LIBVLC=" + (startDir_.Path() / "no-libvlc.so.5").string()});
    // The message is red text at the top left, over the black window.
    EXPECT_TRUE(WaitUntil([&] {
        const ScreenImage screen = Screen();
        // Any pixel close to red in the 600x40 strip at the top left counts as the message.
        return screen.Any(0, 0, 600, 40, [](uint32_t colour) { return CloseTo(colour, kRed); });
    })) << board_->Output();
    // Checked once, right after the message is seen.
    EXPECT_FALSE(CloseTo(CentreColour(), kBlue)) << "the clip is skipped";
    EXPECT_TRUE(WaitForCentre(kRed)) << "the picture follows after the interval";
    EXPECT_TRUE(board_->Running());
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

}  // namespace
}  // namespace orvessa::e2e
