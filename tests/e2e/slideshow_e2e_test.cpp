// The real program on a virtual display: what the screen shows, checked by pixel.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/support/boardtest.h"
#include "tests/e2e/support/x11focus.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::WriteSolidPicture;

using SlideshowTest = BoardE2ETest;

// The expected order a.png, b.jpg, C.bmp shows the sort ignores case; by byte value C.bmp would
// come first.
TEST_F(SlideshowTest, CoversTheMonitorWithTheLoadingCaptionThenCyclesInSortedOrder) {
    WriteSolidPicture(images_.Path() / "b.jpg", 320, 240, kGreen);
    WriteSolidPicture(images_.Path() / "a.png", 320, 240, kRed);
    WriteSolidPicture(images_.Path() / "C.bmp", 320, 240, kBlue);
    StartBoard("NextImageTimer=2500\n");

    // Both bottom corners black, and red in the top band, which holds the loading caption.
    ASSERT_TRUE(WaitUntil([&] {
        const ScreenImage screen = Screen();
        return screen.At(1919, 1079) == kBlack && screen.At(0, 1079) == kBlack &&
               screen.Any(0, 0, 300, 14, Reddish);
    })) << "a black window over the whole monitor with red text at the top left";

    const std::vector<ColourChange> changes = WatchCentre(5, std::chrono::milliseconds(14000));
    ASSERT_NO_FATAL_FAILURE(ExpectColours(changes, {kBlack, kRed, kGreen, kBlue, kRed}));
    // changes[1] to changes[4] are red, green, blue, red, so each gap is one picture's time
    // against the 2500 ms interval.
    for (size_t i = 2; i < 5; ++i) {
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(changes[i].at -
                                                                                 changes[i - 1].at);
        EXPECT_GT(shown.count(), 1500) << "each picture stays about one interval";
        EXPECT_LT(shown.count(), 4500) << "each picture stays about one interval";
    }
}

// 4000 by 3000 shrinks by 1080/3000 to 1440 by 1080, so it spans columns 240 to 1679 and reaches
// the bottom row. 800 by 600 stays at its size: columns 560 to 1359 and rows 240 to 839.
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

constexpr uint32_t kYellow = 0xE0E000;

// A JPEG as a phone held upright stores it: the sensor's pixels lying on their side, 640 by
// 480, each quarter the colour that a quarter turn clockwise carries to its upright place, and
// an Exif orientation tag (6) asking for that turn.
constexpr uint32_t kStoredQuarters[4] = {kGreen, kYellow, kRed, kBlue};
// Turning the stored picture a quarter clockwise carries its bottom left (red) to the top left,
// top left (green) to the top right, bottom right (blue) to the bottom left, and top right
// (yellow) to the bottom right.
constexpr uint32_t kUprightQuarters[4] = {kRed, kGreen, kBlue, kYellow};

void WritePhotoTaggedForAQuarterTurn(const std::filesystem::path& path) {
    QImage stored(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The index is row half times two plus column half, so (400, 300) gives 3, blue.
            // 0xFF000000 makes the pixel opaque.
            stored.setPixel(x, y, 0xFF000000u | kStoredQuarters[(y >= 240) * 2 + (x >= 320)]);
        }
    }
    const QString name = QString::fromStdString(path.string());
    ASSERT_TRUE(stored.save(name, "JPEG", 95));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole encoded file is read back so that the segment can be spliced into it.
    std::string bytes = file.readAll().toStdString();
    file.close();
    // APP1: "Exif\0\0", a big-endian TIFF header, one directory holding one entry: tag 0x0112
    // (orientation), type SHORT, count 1, value 6.
    const std::string exifSegment(
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "MM\x00\x2A\x00\x00\x00\x08"
        "\x00\x01"
        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
        "\x00\x00\x00\x00",
        36);
    // Offset 2 is just after the two-byte start-of-image marker that opens every JPEG, so the new
    // segment comes first.
    bytes.insert(2, exifSegment);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file was reopened with truncation, so these bytes replace the old content; the QFile
    // destructor closes it.
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A rectangle in screen pixels; width and height are counts, so the right edge is left plus width,
// exclusive.
struct ScreenArea {
    int left;
    int top;
    int width;
    int height;
};

// Waits for the picture whose quarters have these colours, top left first, in this area of
// the screen; then checks the middle of each quarter and the black just outside each edge.
void ExpectQuartersOnScreen(const std::function<ScreenImage()>& capture, ScreenArea picture,
                            const uint32_t (&quarters)[4]) {
    // The middles of the four quarters. For {720, 220, 480, 640} they are columns 840 and 1080 and
    // rows 380 and 700.
    const int across[2] = {picture.left + picture.width / 4, picture.left + picture.width * 3 / 4};
    const int down[2] = {picture.top + picture.height / 4, picture.top + picture.height * 3 / 4};
    // Only the top left quarter is waited for; the others are read from a single capture.
    ASSERT_TRUE(WaitUntil([&] { return CloseTo(capture().At(across[0], down[0]), quarters[0]); }));
    const ScreenImage screen = capture();
    for (int quarter = 1; quarter < 4; ++quarter) {
        // quarter % 2 picks the column and quarter / 2 the row, the same order as the arrays'
        // index.
        EXPECT_TRUE(CloseTo(screen.At(across[quarter % 2], down[quarter / 2]), quarters[quarter]))
            << "quarter " << quarter;
    }
    const int middleX = picture.left + picture.width / 2;
    const int middleY = picture.top + picture.height / 2;
    const int right = picture.left + picture.width;
    const int bottom = picture.top + picture.height;
    // One pixel outside each edge must be black and five pixels inside must not be. right and
    // bottom are exclusive, so right - 6 is five pixels in from the last column.
    EXPECT_EQ(screen.At(picture.left - 1, middleY), kBlack);
    EXPECT_FALSE(CloseTo(screen.At(picture.left + 5, middleY), kBlack));
    EXPECT_FALSE(CloseTo(screen.At(right - 6, middleY), kBlack));
    EXPECT_EQ(screen.At(right, middleY), kBlack);
    EXPECT_EQ(screen.At(middleX, picture.top - 1), kBlack);
    EXPECT_FALSE(CloseTo(screen.At(middleX, picture.top + 5), kBlack));
    EXPECT_FALSE(CloseTo(screen.At(middleX, bottom - 6), kBlack));
    EXPECT_EQ(screen.At(middleX, bottom), kBlack);
}

// 480 by 640 fits the 1920 by 1080 screen unscaled: left is (1920 - 480) / 2 = 720 and top is
// (1080 - 640) / 2 = 220.
TEST_F(SlideshowTest, APhotoTaggedForAQuarterTurnStandsUpright) {
    ASSERT_NO_FATAL_FAILURE(WritePhotoTaggedForAQuarterTurn(images_.Path() / "portrait.jpg"));
    StartBoard("NextImageTimer=1000\n");
    // Upright it is 480 by 640, at its own size in the middle of the 1920 by 1080 screen.
    ExpectQuartersOnScreen([&] { return Screen(); }, {720, 220, 480, 640}, kUprightQuarters);
}

// Unrotated, 640 by 480 sits at (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
TEST_F(SlideshowTest, WithAutoRotateOffATaggedPhotoShowsAsStored) {
    ASSERT_NO_FATAL_FAILURE(WritePhotoTaggedForAQuarterTurn(images_.Path() / "portrait.jpg"));
    StartBoard("NextImageTimer=1000\nAutoRotate=0\n");
    ExpectQuartersOnScreen([&] { return Screen(); }, {640, 300, 640, 480}, kStoredQuarters);
}

TEST_F(SlideshowTest, AnEmptyFolderIsReportedInRedAtTheTopLeft) {
    images_.Write("notes.txt", "not a picture");
    StartBoard("NextImageTimer=500\n");
    // The loading caption is shorter than the message; wait for text far to the right.
    ASSERT_TRUE(WaitUntil([&] { return Screen().Any(400, 0, 500, 14, Reddish); }));
    const ScreenImage screen = Screen();
    // Below row 60 nothing but black: the message stays in the top band.
    EXPECT_FALSE(screen.Any(0, 60, 1920, 1020, [](uint32_t c) { return c != kBlack; }));
}

TEST_F(SlideshowTest, AnUnsupportedFileIsReportedInRedAtTheTopLeft) {
    images_.Write("report.pdf", "%PDF-1.4");
    // The mask lists the PDF, so the board finds a file it cannot show.
    StartBoard("NextImageTimer=500\nImagesFileMask=*.pdf\n");
    ASSERT_TRUE(WaitUntil([&] { return Screen().Any(300, 0, 600, 14, Reddish); }));
    EXPECT_EQ(CentreColour(), kBlack);
}

TEST_F(SlideshowTest, TheWindowIsPlacedByOffsetAndMaximumWidth) {
    WriteSolidPicture(images_.Path() / "a.png", 64, 64, kRed);
    // The window spans columns 100 to 1123, which is 1024 pixels; the white outside it is the bare
    // desktop.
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
    // With scale factor 2 the picture still covers 320 by 240 device pixels: columns 800 to 1119
    // and rows 420 to 659.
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

    // The board is not restarted, so the change can take effect only if ForceFocus is read again
    // while it runs.
    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nNextImageTimer=300\nForceFocus=1\n");
    EXPECT_TRUE(WaitUntil([&] { return !otherProgram.HasFocus(); }))
        << "read at every tick: the board comes to the front";
}

}  // namespace
}  // namespace orvessa::e2e
