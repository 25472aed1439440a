// The real program on a virtual display: what the screen shows, checked by pixel.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/support/boardtest.h"
#include "tests/e2e/support/x11focus.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidPicture;

using SlideshowTest = BoardE2ETest;

TEST_F(SlideshowTest, CoversTheMonitorWithTheLoadingCaptionThenCyclesInSortedOrder) {
    WriteSolidPicture(images_.Path() / "b.jpg", 320, 240, kGreen);
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    WriteSolidPicture(images_.Path() / "C.bmp", 320, 240, kBlue);
    StartBoard("NextImageTimer=2500\n");

    ASSERT_TRUE(WaitUntil([&] {
        const ScreenImage screen = Screen();
        return screen.At(1919, 1079) == kBlack && screen.At(0, 1079) == kBlack &&
               screen.Any(0, 0, 300, 14, Reddish);
    })) << "a black window over the whole monitor with red text at the top left";

    const std::vector<ColourChange> changes = WatchCentre(5, std::chrono::milliseconds(14000));
    ASSERT_NO_FATAL_FAILURE(ExpectColours(changes, {kBlack, kRed, kGreen, kBlue, kRed}));
    for (size_t i = 2; i < 5; ++i) {
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(changes[i].at -
                                                                                 changes[i - 1].at);
        EXPECT_GT(shown.count(), 1500) << "each picture stays about one interval";
        EXPECT_LT(shown.count(), 4500) << "each picture stays about one interval";
    }
}

TEST_F(SlideshowTest, ALargePictureIsShrunkToFitAndCentred) {
    WriteSolidPicture(images_.Path() / "a.png", 4000, 3000, kGreen);
    WriteSolidPicture(images_.Path() / "b.png", 800, 600, kBlue);
    StartBoard("NextImageTimer=3000\n");

    ASSERT_TRUE(WaitForCentre(kGreen));
    ScreenImage screen = Screen();
    EXPECT_EQ(screen.At(239, 540), kBlack);
    EXPECT_TRUE(CloseTo(screen.At(240, 540), kGreen));
    EXPECT_TRUE(CloseTo(screen.At(1679, 540), kGreen));
    EXPECT_EQ(screen.At(1680, 540), kBlack);
    EXPECT_TRUE(CloseTo(screen.At(960, 1079), kGreen));

    ASSERT_TRUE(WaitForCentre(kBlue));
    screen = Screen();
    EXPECT_EQ(screen.At(559, 540), kBlack);
    EXPECT_TRUE(CloseTo(screen.At(560, 240), kBlue));
    EXPECT_TRUE(CloseTo(screen.At(1359, 839), kBlue));
    EXPECT_EQ(screen.At(1360, 540), kBlack);
    EXPECT_EQ(screen.At(960, 840), kBlack);
}

TEST_F(SlideshowTest, AnEmptyFolderIsReportedInRedAtTheTopLeft) {
    images_.Write("notes.txt", "not a picture");
    StartBoard("NextImageTimer=500\n");
    // The loading caption is shorter than the message; wait for text far to the right.
    ASSERT_TRUE(WaitUntil([&] { return Screen().Any(400, 0, 500, 14, Reddish); }));
    const ScreenImage screen = Screen();
    EXPECT_FALSE(screen.Any(0, 60, 1920, 1020, [](uint32_t c) { return c != kBlack; }));
}

TEST_F(SlideshowTest, AnUnsupportedFileIsReportedInRedAtTheTopLeft) {
    images_.Write("report.pdf", "%PDF-1.4");
    StartBoard("NextImageTimer=500\nImagesFileMask=*.pdf\n");
    ASSERT_TRUE(WaitUntil([&] { return Screen().Any(300, 0, 600, 14, Reddish); }));
    EXPECT_EQ(CentreColour(), kBlack);
}

TEST_F(SlideshowTest, TheWindowIsPlacedByOffsetAndMaximumWidth) {
    WriteSolidPicture(images_.Path() / "a.png", 64, 64, kRed);
    StartBoard("OffsetX=100\nMaxWidth=1024\nNextImageTimer=60000\n");
    ASSERT_TRUE(WaitUntil([&] { return Screen().At(100, 540) == kBlack; }));
    const ScreenImage screen = Screen();
    EXPECT_EQ(screen.At(99, 540), kWhite) << "left of the window the desktop shows";
    EXPECT_EQ(screen.At(100, 1079), kBlack);
    EXPECT_EQ(screen.At(1123, 0), kBlack);
    EXPECT_EQ(screen.At(1124, 540), kWhite) << "the window is 1024 pixels wide";
}

TEST_F(SlideshowTest, AScaleFactorOfTheDesktopDoesNotChangeTheDevicePixelsCovered) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    StartBoard("NextImageTimer=500\n", "", {"QT_SCALE_FACTOR=2"});
    ASSERT_TRUE(WaitForCentre(kRed));
    const ScreenImage screen = Screen();
    EXPECT_EQ(screen.At(0, 0), kBlack) << "the window covers the whole monitor";
    EXPECT_EQ(screen.At(1919, 1079), kBlack);
    EXPECT_EQ(screen.At(799, 540), kBlack);
    EXPECT_TRUE(CloseTo(screen.At(800, 420), kRed)) << "320 by 240 pixels, centred";
    EXPECT_TRUE(CloseTo(screen.At(1119, 659), kRed));
    EXPECT_EQ(screen.At(1120, 540), kBlack);
    EXPECT_EQ(screen.At(960, 660), kBlack);
}

TEST_F(SlideshowTest, OnlyForceFocusTakesTheKeyboardFromAnotherProgram) {
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    WriteSolidPicture(images_.Path() / "b.png", 320, 240, kGreen);
    StartBoard("NextImageTimer=300\nForceFocus=0\n");
    ASSERT_TRUE(WaitForCentre(kRed));
    FocusHolder otherProgram(xvfb_.Display());
    ASSERT_TRUE(otherProgram.TakeFocus());
    EXPECT_TRUE(HoldsThroughout([&] { return otherProgram.HasFocus(); }, 2s))
        << "the ticks leave the focus where it is";

    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nNextImageTimer=300\nForceFocus=1\n");
    EXPECT_TRUE(WaitUntil([&] { return !otherProgram.HasFocus(); }))
        << "read at every tick: the board comes to the front";
}

}  // namespace
}  // namespace orvessa::e2e
