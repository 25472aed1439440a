/*
 * Checks that JpegReader picks the decode scale for a requested cover size, and that the scaled
 * rows decode to the right pixels. The input is a uniform 1000×700 grey JPEG written by the
 * fixtures.
 */
#include "platform/picture/jpegreader.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/picture/picturefixtures.h"

namespace orvessa {
namespace {

struct ScaleCase {
    int coverWidth;
    int coverHeight;
    int decodedWidth;
    int decodedHeight;
};

// The smallest scale in eighths whose output still covers the size asked for, sides rounded
// up as libjpeg does.
TEST(JpegReaderTest, DecodesAtTheSmallestDctScaleThatCoversTheSize) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("photo.jpg");
    constexpr int kWidth = 1000;
    constexpr int kHeight = 700;
    testing::WriteJpeg(path,
                       testing::JpegSamples{kWidth, kHeight, 3,
                                            std::vector<std::uint8_t>(kWidth * kHeight * 3, 90)},
                       testing::JpegOptions{});

    // Sides are ceil(side × n / 8) for the smallest n that meets both requested sides. For
    // example, 126×88 needs n = 2, giving 250×175, and 300×100 needs n = 3, giving 375 and 262.5
    // rounded up to 263. A size beyond the picture stays at 1000×700.
    const ScaleCase cases[] = {
        {0, 0, 125, 88},        {125, 88, 125, 88},     {126, 88, 250, 175},  {125, 89, 250, 175},
        {300, 100, 375, 263},   {618, 432, 625, 438},   {626, 100, 750, 525}, {999, 699, 1000, 700},
        {1000, 700, 1000, 700}, {1500, 300, 1000, 700},
    };
    for (const ScaleCase& scale : cases) {
        JpegReader reader(path);
        EXPECT_EQ(reader.width(), kWidth);
        EXPECT_EQ(reader.height(), kHeight);
        const JpegReader::Size decoded = reader.ScaleToCover(scale.coverWidth, scale.coverHeight);
        EXPECT_EQ(decoded.width, scale.decodedWidth)
            << scale.coverWidth << "x" << scale.coverHeight;
        EXPECT_EQ(decoded.height, scale.decodedHeight)
            << scale.coverWidth << "x" << scale.coverHeight;

        // Rows are read only after the scale is chosen, into a writer sized to that scale.
        PictureRowWriter writer(decoded.width, decoded.height);
        reader.ReadRows(writer);
        const Picture picture = writer.Take();
        // Every sample was 90, which is 0x5A, so the first and last pixels show it in all three
        // channels with 0xFF on top.
        EXPECT_EQ(picture.pixels.front(), 0xFF5A5A5Au);
        EXPECT_EQ(picture.pixels.back(), 0xFF5A5A5Au);
    }
}

}  // namespace
}  // namespace orvessa
