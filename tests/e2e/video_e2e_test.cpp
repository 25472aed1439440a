// Videos in the real program: clips made at test time, one colour each, checked by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "tests/e2e/support/boardtest.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/support/clips.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidClip;
using orvessa::testing::WriteSolidPicture;

// Adds colour-sequence sampling and an error-log check to the board fixture, for clips that are
// each one solid colour.
class VideoTest : public BoardE2ETest {
  protected:
    // The colours the middle of the screen shows in turn, black left out, until `count` were
    // seen or the time is up.
    std::vector<uint32_t> ColoursSeen(size_t count, std::chrono::milliseconds limit) {
        // A colour is kept only when it is not black and differs from the last one kept, so a held
        // colour counts once. For example, samples blue, blue, black, blue, green give blue,
        // green.
        std::vector<uint32_t> seen;
        const auto end = std::chrono::steady_clock::now() + limit;
        // Samples as fast as CentreColour returns, with no pause between samples, until count
        // colours are kept or the limit passes.
        while (std::chrono::steady_clock::now() < end && seen.size() < count) {
            const uint32_t colour = CentreColour();
            if (!CloseTo(colour, kBlack) && (seen.empty() || !CloseTo(colour, seen.back()))) {
                seen.push_back(colour);
            }
        }
        return seen;
    }
    // Without a sound server start-up logs that; an item that failed logs "On Item:".
    bool NoItemFailed() { return ReadFile("ERROR.LOG").find("On Item:") == std::string::npos; }
};

// The clip's playlist duration is 60 s, so red arriving soon after blue shows that the 2 s clip's
// own end moved the board on.
TEST_F(VideoTest, AClipFillsTheWindowAndTheNextItemFollowsItsEndWhateverItsDuration) {
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 2.0);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    images_.Write("playlist.ini",
                  "[Item1]\nFileName=a.mp4\nduration=60000\n"
                  "[Item2]\nFileName=b.png\nduration=60000\n");
    StartBoard("UsePlaylist=1\nNextImageTimer=1000\n");
    ASSERT_TRUE(WaitForCentre(kBlue)) << board_->Output();
    const auto clipSeen = std::chrono::steady_clock::now();
    const ScreenImage screen = Screen();
    // The four corner pixels of the 1920x1080 screen; a 320x240 clip that was not stretched would
    // leave them uncovered.
    for (const auto& [x, y] : {std::pair{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}}) {
        EXPECT_TRUE(CloseTo(screen.At(x, y), kBlue))
            << "stretched over the whole window, at " << x << "," << y;
    }
    ASSERT_TRUE(WaitForCentre(kRed));
    // 2 s of clip plus 1 s of slack for sampling and the switch.
    EXPECT_LT(std::chrono::steady_clock::now() - clipSeen, 2s + 1s)
        << "the picture follows the clip's end";
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(VideoTest, ClipsOfEachKindPlayInARowThenThePicture) {
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 1.5);
    WriteSolidClip(images_.Path() / "b.avi", 320, 240, kGreen, 1.5);
    WriteSolidClip(images_.Path() / "c.mpg", 352, 288, kWhite, 1.5);
    WriteSolidPicture(images_.Path() / "d.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\n");
    // ColoursSeen skips only black, so waiting for the window's black first keeps the white
    // desktop out of the sequence.
    ASSERT_TRUE(WaitForCentre(kBlack)) << "the board's window covers the white desktop";
    // Four distinct colours are expected in folder order: the three clips, then the picture; 30 s
    // bounds the wait if one never appears.
    const std::vector<uint32_t> seen = ColoursSeen(4, 30s);
    // The colours seen are printed in hex with each failure, to show what the sequence actually
    // was.
    std::ostringstream shown;
    for (uint32_t colour : seen) {
        shown << std::hex << colour << " ";
    }
    ASSERT_EQ(seen.size(), 4u) << shown.str();
    EXPECT_TRUE(CloseTo(seen[0], kBlue)) << shown.str();
    EXPECT_TRUE(CloseTo(seen[1], kGreen)) << shown.str();
    EXPECT_TRUE(CloseTo(seen[2], kWhite)) << shown.str();
    EXPECT_TRUE(CloseTo(seen[3], kRed)) << shown.str();
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

// Text under an .mp4 name: the decoder's message and then the On Item line must be logged as
// consecutive lines, each with today's short date and a CRLF end, and the board restarts.
TEST_F(VideoTest, AFileThatIsNoClipIsLoggedWithTheDecodersTextAndRestartsTheBoard) {
    images_.Write("a.mp4", "just some text");
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\n");
    // Taken right after start so that the restarted process can be told apart by pid.
    const pid_t first = board_->Pid();
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); })) << board_->Output();
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<pid_t> boards = RunningBoards();
        return boards.size() == 1 && boards.front() != first;
    }));
    const std::string log = ReadFile("ERROR.LOG");
    const std::string today = TodayInShortDate();
    EXPECT_NE(log.find(today + ",Could not determine type of stream.\r\n" + today +
                       ",On Item: " + images_.Text() + "a.mp4\r\n"),
              std::string::npos)
        << log;
}

// An empty .mp4 with RestartOnError=0: the picture must still follow, in the same running process,
// with the failure logged.
TEST_F(VideoTest, WithoutRestartTheNextPictureFollowsAFileThatIsNoClip) {
    images_.Write("a.mp4", "");
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\nRestartOnError=0\n");
    EXPECT_TRUE(WaitForCentre(kRed)) << board_->Output();
    EXPECT_TRUE(board_->Running());
    EXPECT_NE(ReadFile("ERROR.LOG").find("On Item: " + images_.Text() + "a.mp4"),
              std::string::npos);
}

TEST_F(VideoTest, WithNoSoundTheSoundServerStaysSilentDuringAndAfterTheClip) {
    PulseAudioDaemon sound(startDir_.Path());
    // A non-zero volume is set before the board starts, so zeros read later come from the board's
    // NoSound handling.
    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "26214"});
    WriteSolidClip(images_.Path() / "a.mp4", 320, 240, kBlue, 2.0);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    StartBoard("NextImageTimer=1000\nNoSound=1\n");
    ASSERT_TRUE(WaitForCentre(kBlue)) << board_->Output();
    // Both channels of the default sink must read 0, once while the clip plays and again after the
    // picture replaces it.
    EXPECT_EQ(sound.DefaultSinkVolumes(), (std::vector<uint32_t>{0, 0}));
    ASSERT_TRUE(WaitForCentre(kRed));
    EXPECT_EQ(sound.DefaultSinkVolumes(), (std::vector<uint32_t>{0, 0}));
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

}  // namespace
}  // namespace orvessa::e2e
