// The real program in playlist mode: the playlist's order and durations, seen on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/e2e/support/boardtest.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using orvessa::testing::WriteSolidPicture;

using PlaylistTest = BoardE2ETest;

TEST_F(PlaylistTest, ShowsTheItemsInPlaylistOrderEachForItsOwnDuration) {
    // Sorted order would be blue, red, green; the playlist says green, blue, red.
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kBlue);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kRed);
    WriteSolidPicture(images_.Path() / "c.png", 320, 240, kGreen);
    images_.Write("playlist.ini",
                  "[Item1]\nFileName=c.png\nduration=1500\n"
                  "[Item2]\nFileName=A.PNG\nduration=5000\n"
                  "[Item3]\nFileName=b.png\nduration=3000\n");
    StartBoard("NextImageTimer=1000\nUsePlaylist=1\n");
    ASSERT_TRUE(WaitForCentre(kBlack)) << "the board's window covers the monitor";

    const std::vector<ColourChange> changes = WatchCentre(5, std::chrono::seconds(20));
    ASSERT_NO_FATAL_FAILURE(ExpectColours(changes, {kBlack, kGreen, kBlue, kRed, kGreen}));
    const int durations[] = {1500, 5000, 3000};
    for (size_t i = 0; i < 3; ++i) {
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(changes[i + 2].at -
                                                                                 changes[i + 1].at);
        // Seeing a change takes a screenshot or two, so it may be seen a little late.
        EXPECT_GT(shown.count(), durations[i] - 500) << "item " << i + 1;
        EXPECT_LT(shown.count(), durations[i] + 1500) << "item " << i + 1;
    }
}

}  // namespace
}  // namespace orvessa::e2e
