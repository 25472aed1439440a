// Closing and ending the board while its timers are due: once it closes or ends, nothing more
// runs, nothing is logged and no copy is started.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

class ClosingTest : public BoardTest {
  protected:
    void ExpectClosedQuietly(int programStarts) {
        EXPECT_TRUE(Window().Closed());
        EXPECT_TRUE(application.Terminated());
        EXPECT_EQ(ReadLog(), "") << "no item error";
        EXPECT_FALSE(application.ErrorBox().IsOpen()) << application.ErrorBox().Text();
        EXPECT_EQ(ProgramStarts(programStarts), programStarts);
    }
};

struct Timing {
    int nextImageTimer;
    int newFilesTimer;
};

void PrintTo(const Timing& timing, std::ostream* out) {
    *out << "NextImageTimer=" << timing.nextImageTimer << " NewFilesTimer=" << timing.newFilesTimer;
}

class CloseFileTimingTest : public ClosingTest, public ::testing::WithParamInterface<Timing> {};

// The slide tick may be due at the very moment the control file closes the board, or just
// after it while the loop is ending.
TEST_P(CloseFileTimingTest, ClosesWithoutAnItemErrorWhateverTheSlideTickDoes) {
    InstallRecordingProgramFile();
    AddPicture("a.png", 0xFF0000);
    WriteConfig("NextImageTimer=" + std::to_string(GetParam().nextImageTimer) +
                "\nNewFilesTimer=" + std::to_string(GetParam().newFilesTimer) + "\n");
    Start();
    Advance(2 * GetParam().newFilesTimer - 1);
    startDir.Write("CLOSE.APP");
    Advance(GetParam().newFilesTimer);
    ExpectClosedQuietly(0);
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.5f})) << "the close handling ran once";
}

INSTANTIATE_TEST_SUITE_P(Timings, CloseFileTimingTest,
                         ::testing::Values(Timing{500, 500}, Timing{250, 500}, Timing{1000, 500},
                                           Timing{333, 1000}, Timing{1, 1000}));

TEST_F(ClosingTest, RebootFoundInsideTheDrivePollsWaitStartsOneCopy) {
    InstallRecordingProgramFile();
    AddPicture("a.png", 0xFF0000);
    images.Write("playlist.ini", "[Item1]\nFileName=a.png\n");
    // In playlist mode the slide timer starts before the folder timer, so at their common
    // moment the tick runs first and meets the folder run inside its drive poll's wait.
    WriteConfig("UsePlaylist=1\nPollSourceDrive=1\nNextImageTimer=500\nNewFilesTimer=500\n");
    Start();
    startDir.Write("REBOOT.APP");
    Advance(500);
    ExpectClosedQuietly(1);
    EXPECT_EQ(Image1().LoadCount(), 0) << "the tick stopped after the wait";
}

TEST_F(ClosingTest, AFailedStartUpKeepsOneBoardThatCyclesOnceTheScheduleTicks) {
    InstallRecordingProgramFile();
    AddPicture("a.png", 0xFF0000);
    WriteConfig("ShowOnMonitor=-1\nNextImageTimer=1000\n");
    Start();
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    Advance(30000);
    EXPECT_EQ(ShownName(), "a.png");
    EXPECT_FALSE(application.Terminated());
    EXPECT_EQ(ReadLog(), "");
    EXPECT_EQ(ProgramStarts(0), 0);
}

}  // namespace
}  // namespace orvessa::testing
