// The real program and the machine around it: the X server's screen saver and the sound
// server's master volume, each test with servers of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/e2e/support/boardtest.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/e2e/support/x11screensaver.h"
#include "tests/e2e/support/x11windowclose.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidPicture;

constexpr auto kScreenSaverTimeout = 2s;

class MachineTest : public BoardE2ETest {
  protected:
    // Starts the board on a folder with one picture and waits until its window is shown,
    // which is after its start-up has run.
    void StartBoardAndWait(const std::string& mainKeys) {
        WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
        StartBoard("NextImageTimer=500\n" + mainKeys);
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<std::string> titles = VisibleWindowTitles(xvfb_.Display());
            return std::find(titles.begin(), titles.end(), "Orvessa") != titles.end();
        })) << "the board's window is shown";
    }
    // Closes the board's window as a person or a window manager would; true once it has ended.
    bool CloseBoard() {
        return CloseWindowTitled(xvfb_.Display(), "Orvessa") &&
               WaitUntil([&] { return !board_->Running(); });
    }
    ScreenSaverStatus ScreenSaver() { return QueryScreenSaver(xvfb_.Display()); }
};

TEST_F(MachineTest, WithStopScreenSaverTheScreenSaverStaysOffUntilTheBoardCloses) {
    SetScreenSaverTimeout(xvfb_.Display(), kScreenSaverTimeout);
    ASSERT_NO_FATAL_FAILURE(StartBoardAndWait("StopScreenSaver=1\n"));
    ResetScreenSaver(xvfb_.Display());

    // Watch the server until it has been idle well past its time-out.
    bool sawScreenSaver = false;
    ASSERT_TRUE(WaitUntil([&] {
        const ScreenSaverStatus status = ScreenSaver();
        sawScreenSaver = sawScreenSaver || status.active;
        return status.idle > kScreenSaverTimeout + 2s;
    }));
    EXPECT_FALSE(sawScreenSaver);

    ASSERT_TRUE(CloseBoard());
    EXPECT_TRUE(WaitUntil([&] { return ScreenSaver().active; }))
        << "once the board has ended the screen saver starts as usual";
}

TEST_F(MachineTest, WithoutStopScreenSaverTheScreenSaverStartsAsUsual) {
    SetScreenSaverTimeout(xvfb_.Display(), kScreenSaverTimeout);
    ASSERT_NO_FATAL_FAILURE(StartBoardAndWait("StopScreenSaver=0\n"));
    ResetScreenSaver(xvfb_.Display());

    EXPECT_TRUE(WaitUntil([&] { return ScreenSaver().active; }));
    EXPECT_TRUE(board_->Running());
}

TEST_F(MachineTest, ClosingTheBoardRestoresTheVolumeFoundAtStartUp) {
    // The board finds the sound server in its runtime directory, its start directory here.
    PulseAudioDaemon sound(startDir_.Path());
    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "26214"});
    ASSERT_NO_FATAL_FAILURE(StartBoardAndWait(""));

    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "45875"});
    ASSERT_TRUE(CloseBoard());
    EXPECT_EQ(sound.DefaultSinkVolumes(), (std::vector<uint32_t>{26214, 26214}));
}

TEST_F(MachineTest, NoSoundSilencesVideosUntilTheBoardCloses) {
    PulseAudioDaemon sound(startDir_.Path());
    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "26214"});
    // A file that is no clip: the item fails after its sound was set, and the cycle goes on.
    images_.Write("a.mp4", "video");
    ASSERT_NO_FATAL_FAILURE(StartBoardAndWait("NoSound=1\nRestartOnError=0\n"));
    ASSERT_TRUE(WaitUntil([&] {
        return sound.DefaultSinkVolumes() == std::vector<uint32_t>{0, 0};
    })) << "silent before the video";
    ASSERT_TRUE(WaitForCentre(kRed));
    EXPECT_EQ(sound.DefaultSinkVolumes(), (std::vector<uint32_t>{0, 0}))
        << "and still silent while pictures show";
    ASSERT_TRUE(CloseBoard());
    EXPECT_EQ(sound.DefaultSinkVolumes(), (std::vector<uint32_t>{26214, 26214}));
}

TEST_F(MachineTest, WithSoundEachVideoRestoresTheStartLevel) {
    PulseAudioDaemon sound(startDir_.Path());
    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "26214"});
    images_.Write("a.mp4", "video");
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    StartBoard("NextImageTimer=3000\nNoSound=0\nRestartOnError=0\n");
    ASSERT_TRUE(WaitForCentre(kRed)) << "the video comes first, then a.png";
    sound.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "45875"});
    EXPECT_TRUE(WaitUntil([&] {
        return sound.DefaultSinkVolumes() == std::vector<uint32_t>{26214, 26214};
    })) << "the video item sets the level found at start-up again";
}

TEST_F(MachineTest, WithoutASoundServerTheBoardLogsItOnceAndShowsItsPictures) {
    ASSERT_NO_FATAL_FAILURE(StartBoardAndWait("NoSound=1\n"));
    EXPECT_TRUE(WaitForCentre(kRed));
    const std::string log = ReadFile("ERROR.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(",Cannot reach the sound server"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvessa::e2e
