/*
 * Checks that TurnUpright puts each pixel where an orientation tag asks and that
 * ReadPngOrientation finds the tag in a PNG's eXIf chunk, answering TopLeft for input it cannot
 * read. A numbered QImage makes every pixel unique. Qt's mirrored and transformed build the
 * expected upright image, and ToPicture turns both sides into Pictures so that width, height and
 * pixels compare directly.
 */
#include "platform/picture/pictureorientation.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>
#include <QImage>
#include <QTransform>

#include "tests/unit/picture/picturefixtures.h"

namespace orvessa {
namespace {

// Odd sides, and more rows than the turn handles in one band.
constexpr int kWidth = 37;
constexpr int kHeight = 45;

// Every pixel different: its value names its stored column and row.
QImage NumberedImage() {
    // Green holds the row and blue the column, both under 256 here, so (3, 5) becomes 0xFF000503;
    // full alpha leaves premultiplication with nothing to change.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(y) << 8 | x);
        }
    }
    return image;
}

Picture ToPicture(const QImage& image) {
    Picture picture{image.width(), image.height(), {}};
    picture.pixels.resize(static_cast<std::size_t>(image.width()) * image.height());
    // Copies row by row through constScanLine, 4 bytes per pixel, so the result does not depend on
    // QImage's line stride.
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * image.width()],
                    image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    }
    return picture;
}

QImage Rotated(const QImage& image, int degreesClockwise) {
    return image.transformed(QTransform().rotate(degreesClockwise));
}

// What each tag asks for, said with Qt's own mirroring and rotation.
struct TurnCase {
    Orientation orientation;
    std::function<QImage(const QImage&)> upright;
};

// Lists eight orientations, each once; the last four include a quarter turn, so their upright
// picture is 45 wide and 37 tall.
const TurnCase kTurnCases[] = {
    {Orientation::TopLeft, [](const QImage& image) { return image; }},
    {Orientation::TopRight, [](const QImage& image) { return image.mirrored(true, false); }},
    {Orientation::BottomRight, [](const QImage& image) { return image.mirrored(true, true); }},
    {Orientation::BottomLeft, [](const QImage& image) { return image.mirrored(false, true); }},
    {Orientation::LeftTop,
     [](const QImage& image) { return Rotated(image.mirrored(true, false), 270); }},
    {Orientation::RightTop, [](const QImage& image) { return Rotated(image, 90); }},
    {Orientation::RightBottom,
     [](const QImage& image) { return Rotated(image.mirrored(true, false), 90); }},
    {Orientation::LeftBottom, [](const QImage& image) { return Rotated(image, 270); }},
};

// Lets gtest print a failing parameter as its enum number instead of the struct's raw bytes.
void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << "orientation " << static_cast<int>(turn.orientation);
}

class TurnUprightTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnUprightTest, EveryPixelLandsWhereTheTagSays) {
    const QImage stored = NumberedImage();
    const Picture expected = ToPicture(GetParam().upright(stored));

    const Picture upright = TurnUpright(ToPicture(stored), GetParam().orientation);

    EXPECT_EQ(upright.width, expected.width);
    EXPECT_EQ(upright.height, expected.height);
    EXPECT_EQ(upright.pixels, expected.pixels);
    // Width 37 differs from height 45, so an upright width of 45 shows that the sides were traded,
    // and SwapsSides must agree for each tag.
    EXPECT_EQ(SwapsSides(GetParam().orientation), upright.width == kHeight);
}

INSTANTIATE_TEST_SUITE_P(Orientations, TurnUprightTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& caseInfo) {
                             return "Tag" +
                                    std::to_string(static_cast<int>(caseInfo.param.orientation));
                         });

TEST(EmptyPictureTurnTest, OnlyTradesItsSides) {
    // There are no pixels to move, yet the quarter turn still trades 0 by 1080 for 1080 by 0.
    const Picture upright = TurnUpright(Picture{0, 1080, {}}, Orientation::RightTop);
    EXPECT_EQ(upright.width, 1080);
    EXPECT_EQ(upright.height, 0);
    EXPECT_TRUE(upright.pixels.empty());
}

// libpng gives up on these files; the reader answers no tag and leaves the failure to the
// decoder.
TEST(PngOrientationTest, AFileLibpngGivesUpOnHasNoTag) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("photo.png");
    ASSERT_TRUE(NumberedImage().save(QString::fromStdString(path), "PNG"));
    // The well-formed file must read as RightTop first, or the fallbacks below would prove
    // nothing.
    const std::string tiff = testing::MakeExif({{0x0112, 3, 1, 6}}).substr(6);
    const std::string tagged =
        testing::WithPngChunkAfterHeader(testing::ReadFile(path), "eXIf", tiff);
    testing::WriteFile(path, tagged);
    ASSERT_EQ(ReadPngOrientation(path), Orientation::RightTop);

    // Empty, not a PNG, the first 8 bytes only, cut halfway through the eXIf payload, and 13
    // header bytes overwritten with 0xFF.
    const std::string broken[] = {
        "",
        "not a PNG file",
        tagged.substr(0, 8),
        tagged.substr(0, tagged.find("eXIf") + 4 + tiff.size() / 2),
        tagged.substr(0, 16) + std::string(13, '\xFF') + tagged.substr(29),
    };
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        testing::WriteFile(path, bytes);
        EXPECT_EQ(ReadPngOrientation(path), Orientation::TopLeft);
    }
    // A file that does not exist also gives TopLeft.
    EXPECT_EQ(ReadPngOrientation(folder.File("missing.png")), Orientation::TopLeft);
}

}  // namespace
}  // namespace orvessa
