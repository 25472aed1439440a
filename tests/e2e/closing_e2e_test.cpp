// Closing, stopping and restarting the real program with a sound server running, as on every
// desktop: the board ends once, restores the volume, logs nothing and leaves one copy at most.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <ostream>

#include "tests/e2e/support/boardtest.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidPicture;

// The level set before the board starts, which closing must put back; it differs from
// kChangedLevel so that a restore can be told apart from leaving the volume alone.
constexpr uint32_t kStartLevel = 26214;
constexpr uint32_t kChangedLevel = 45875;

// The base fixture is built before sound_, so startDir_ already exists when the sound server is
// started in it, and the board finds that server there.
class ClosingTest : public BoardE2ETest {
  protected:
    ClosingTest() : sound_(startDir_.Path()) {
        sound_.Pactl({"set-sink-volume", "@DEFAULT_SINK@", std::to_string(kStartLevel)});
        WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    }

    // A failed ASSERT here only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    void StartAndWaitForThePicture(const std::string& mainKeys) {
        StartBoard(mainKeys);
        ASSERT_TRUE(WaitForCentre(kRed)) << board_->Output();
    }

    // Both channels must match: with kStartLevel only {26214, 26214} passes, and a sink with
    // another channel count never does.
    bool VolumeIs(uint32_t level) {
        return sound_.DefaultSinkVolumes() == std::vector<uint32_t>{level, level};
    }

    // True only if no board from the start folder is seen at any check during the whole time,
    // which catches a copy started late.
    bool NoBoardFor(std::chrono::milliseconds time) {
        return HoldsThroughout([&] { return RunningBoards().empty(); }, time);
    }

    PulseAudioDaemon sound_;
};

// Periods in milliseconds, written as the NextImageTimer and NewFilesTimer keys.
struct Timing {
    int nextImageTimer;
    int newFilesTimer;
};

// gtest calls this to name the parameter in failure messages instead of dumping its bytes.
void PrintTo(const Timing& timing, std::ostream* out) {
    *out << "NextImageTimer=" << timing.nextImageTimer << " NewFilesTimer=" << timing.newFilesTimer;
}

class CloseFileTest : public ClosingTest, public ::testing::WithParamInterface<Timing> {};

// The timers' periods set where the control file is found against the slide tick: at its
// moment, just before or just after it.
TEST_P(CloseFileTest, ClosesRestoresTheVolumeAndLeavesNothingRunningOrLogged) {
    // For Timing{250, 500} the keys are "NextImageTimer=250\nNewFilesTimer=500\n".
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePicture(
        "NextImageTimer=" + std::to_string(GetParam().nextImageTimer) +
        "\nNewFilesTimer=" + std::to_string(GetParam().newFilesTimer) + "\n"));
    // Changed after start-up, so the later check proves the board restores the level it found, not
    // whatever is current.
    sound_.Pactl({"set-sink-volume", "@DEFAULT_SINK@", std::to_string(kChangedLevel)});
    startDir_.Write("CLOSE.APP");
    // The volume is checked only after the board has ended, because restoring it is part of
    // closing.
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    EXPECT_TRUE(VolumeIs(kStartLevel));
    EXPECT_TRUE(NoBoardFor(3s)) << "nothing started a fresh copy";
    EXPECT_FALSE(std::filesystem::exists(startDir_.Path() / "ERROR.LOG")) << ReadFile("ERROR.LOG");
}

// Equal periods, a slide tick twice as fast, a folder timer twice as fast, and 100 against 300,
// where every third slide tick falls on a folder run.
INSTANTIATE_TEST_SUITE_P(Timings, CloseFileTest,
                         ::testing::Values(Timing{500, 500}, Timing{250, 500}, Timing{500, 250},
                                           Timing{100, 300}));

TEST_F(ClosingTest, RebootLeavesExactlyOneFreshCopy) {
    // Slide ticks fall due around every run of the folder timer.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePicture("NextImageTimer=100\nNewFilesTimer=300\n"));
    // Kept so that the copy found later can be shown to be a new process.
    const pid_t first = board_->Pid();
    startDir_.Write("REBOOT.APP");
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    // Zero copies is allowed for a moment between the old copy ending and the new one starting,
    // but two never are.
    EXPECT_TRUE(HoldsThroughout([&] { return RunningBoards().size() <= 1; }, 4s));
    const std::vector<pid_t> boards = RunningBoards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_NE(boards.front(), first);
    EXPECT_TRUE(WaitForCentre(kRed)) << "the fresh copy shows the picture";
    EXPECT_FALSE(std::filesystem::exists(startDir_.Path() / "ERROR.LOG")) << ReadFile("ERROR.LOG");
}

class StopSignalTest : public ClosingTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, RunsTheCloseHandlingAndEnds) {
    // A file that is no clip: the item fails after its sound was set to silent.
    images_.Write("a.mp4", "video");
    ASSERT_NO_FATAL_FAILURE(
        StartAndWaitForThePicture("NextImageTimer=500\nNoSound=1\nRestartOnError=0\n"));
    // Waiting for silence first proves the board had changed the volume, so the later check shows
    // a real restore.
    ASSERT_TRUE(WaitUntil([&] { return VolumeIs(0); }));
    kill(board_->Pid(), GetParam());
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    EXPECT_TRUE(VolumeIs(kStartLevel));
    EXPECT_TRUE(RunningBoards().empty());
}

// Names each instance by the signal's abbreviation, e.g. TERM for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                             return std::string(sigabbrev_np(signal.param));
                         });

TEST_F(ClosingTest, ASecondCopyInTheSameFolderWaitsAndTakesOverWhenTheFirstCloses) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePicture("NextImageTimer=500\nNewFilesTimer=500\n"));
    // A second process on the same display and start folder, using the program file already copied
    // there.
    BoardProcess second(xvfb_.Display(), startDir_.Path(), BoardProcess::ProgramFile::AlreadyThere);
    second.Start();
    EXPECT_TRUE(HoldsThroughout(
        [&] {
            const std::vector<std::string> titles = VisibleWindowTitles(xvfb_.Display());
            return std::count(titles.begin(), titles.end(), "Orvessa") == 1;
        },
        3s))
        << "one board window while the first runs";
    // The second copy waits instead of ending.
    EXPECT_TRUE(second.Running()) << second.Output();
    startDir_.Write("CLOSE.APP");
    ASSERT_TRUE(WaitUntil([&] { return !board_->Running(); }));
    EXPECT_TRUE(WaitUntil([&] { return WindowShownTitled("Orvessa"); }))
        << "the second copy shows once the first has ended";
    EXPECT_TRUE(second.Running());
    EXPECT_EQ(RunningBoards().size(), 1u);
}

}  // namespace
}  // namespace orvessa::e2e
