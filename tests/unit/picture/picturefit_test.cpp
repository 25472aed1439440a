/*
 * Table tests for FitPicture, which places a picture in a client area according to the stretch and
 * proportional switches. Further checks make sure extreme sizes keep their results inside int, and
 * that PictureFormatForExtension recognises only exact upper-case extensions. Each expected
 * placement is written as left, top, width, height. Proportional scaling truncates the scaled
 * side, and centring halves the leftover space with truncation toward zero.
 */
#include "platform/picture/picturefit.h"

#include <ostream>

#include <gtest/gtest.h>

#include "platform/picture/picture.h"

namespace orvessa {

// Prints a placement as width x height at left,top in failure messages.
void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.width << "x" << placement.height << " at " << placement.left << ","
         << placement.top;
}

namespace {

// One named case: the picture and client sizes, the two switches, and the placement FitPicture
// must return.
struct FitCase {
    const char* name;
    int pictureWidth;
    int pictureHeight;
    int clientWidth;
    int clientHeight;
    bool stretch;
    bool proportional;
    Placement expected;
};

// Named switch values keep the positional case rows readable.
constexpr bool kStretch = true;
constexpr bool kNoStretch = false;
constexpr bool kProportional = true;
constexpr bool kFree = false;

const FitCase kFitCases[] = {
    // The defaults: shrink what does not fit, keep the rest at its own size.
    {"LargePhotoShrunkByHeight",
     4000,
     3000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {240, 0, 1440, 1080}},
    {"SmallPictureAtOwnSize",
     800,
     600,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {560, 240, 800, 600}},
    {"WidePanoramaShrunkByWidth",
     4000,
     1000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {0, 300, 1920, 480}},
    {"TallPictureShrunkByHeight",
     1000,
     3000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {780, 0, 360, 1080}},
    {"TallPictureInNarrowWindowShrunkByWidth",
     900,
     1000,
     800,
     1000,
     kNoStretch,
     kProportional,
     {0, 56, 800, 888}},
    {"SquarePictureTakesTheHeight",
     2000,
     2000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {420, 0, 1080, 1080}},
    {"SquarePictureInPortraitWindowTakesTheWidth",
     2000,
     2000,
     1080,
     1920,
     kNoStretch,
     kProportional,
     {0, 420, 1080, 1080}},
    {"OnePixelTooTallIsScaled",
     1920,
     1080,
     1920,
     1079,
     kNoStretch,
     kProportional,
     {1, 0, 1918, 1079}},
    {"ExactlyTheWindowStaysAsItIs",
     1920,
     1080,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {0, 0, 1920, 1080}},
    {"PhotoShrunkToScreenHeight",
     6000,
     4000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {150, 0, 1620, 1080}},

    // Stretch on: small pictures are enlarged too.
    {"SmallPictureEnlargedKeepingProportions",
     800,
     600,
     1920,
     1080,
     kStretch,
     kProportional,
     {240, 0, 1440, 1080}},
    {"ExactlyTheWindowStretched",
     1920,
     1080,
     1920,
     1080,
     kStretch,
     kProportional,
     {0, 0, 1920, 1080}},
    {"ScaledSidesAreTruncated", 3, 2, 100, 100, kStretch, kProportional, {0, 17, 100, 66}},
    {"SmallPictureFillsWindowWithoutProportions",
     800,
     600,
     1920,
     1080,
     kStretch,
     kFree,
     {0, 0, 1920, 1080}},
    {"LargePictureFillsWindowWithoutProportions",
     4000,
     3000,
     1920,
     1080,
     kStretch,
     kFree,
     {0, 0, 1920, 1080}},

    // Both off: every picture at its own size, centred, cut off at the edges.
    {"LargePictureCentredAndCutOff",
     4000,
     3000,
     1920,
     1080,
     kNoStretch,
     kFree,
     {-1040, -960, 4000, 3000}},
    {"OnePixelLargerCentresTowardZero",
     1921,
     1081,
     1920,
     1080,
     kNoStretch,
     kFree,
     {0, 0, 1921, 1081}},
    {"ThreePixelsLargerCentresTowardZero",
     1923,
     1083,
     1920,
     1080,
     kNoStretch,
     kFree,
     {-1, -1, 1923, 1083}},
    {"SmallPictureCentred", 801, 601, 1920, 1080, kNoStretch, kFree, {559, 239, 801, 601}},

    // A side of 0 never keeps proportions: a scaled picture takes exactly the window.
    {"ZeroWidthStretchedFillsWindow",
     0,
     600,
     1920,
     1080,
     kStretch,
     kProportional,
     {0, 0, 1920, 1080}},
    {"ZeroWidthTooTallFillsWindow",
     0,
     5000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {0, 0, 1920, 1080}},
    {"ZeroHeightThatFitsKeepsItsSize",
     800,
     0,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {560, 540, 800, 0}},
    {"EmptyPictureCentred", 0, 0, 1920, 1080, kNoStretch, kProportional, {960, 540, 0, 0}},

    // A tall sliver rounds its width down to nothing rather than to a pixel.
    {"SliverTruncatedToZeroWidth",
     1,
     5000,
     1920,
     1080,
     kNoStretch,
     kProportional,
     {960, 0, 0, 1080}},
};

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, PlacesPictureByTheFittingRules) {
    const FitCase& fit = GetParam();
    EXPECT_EQ(FitPicture(fit.pictureWidth, fit.pictureHeight, fit.clientWidth, fit.clientHeight,
                         fit.stretch, fit.proportional),
              fit.expected);
}

// Test names come from each case's name, so the names must stay unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FitPictureTest, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

TEST(FitPictureTest, ExtremeSizesStayWithinRange) {
    // The top of 1073741823 is (2147483647 - 1) / 2.
    const Placement placement =
        FitPicture(2147483647, 1, 2147483647, 2147483647, kStretch, kProportional);
    EXPECT_EQ(placement.width, 2147483647);
    EXPECT_EQ(placement.height, 1);
    EXPECT_EQ(placement.left, 0);
    EXPECT_EQ(placement.top, 1073741823);

    // Here the left edge is (-2147483648 - 2147483647) / 2, which lands on -2147483647 only if the
    // difference is formed in a type wider than int.
    const Placement cutOff =
        FitPicture(2147483647, 2147483647, -2147483647 - 1, 0, kNoStretch, kFree);
    EXPECT_EQ(cutOff.left, -2147483647);
    EXPECT_EQ(cutOff.top, -1073741823);

    // A window of negative size drives the scaled width far below the int range.
    const Placement negative =
        FitPicture(2147483647, 1, -1, -2147483647 - 1, kStretch, kProportional);
    EXPECT_EQ(negative.width, -2147483647 - 1);
    EXPECT_EQ(negative.left, 1073741823);
}

struct ExtensionCase {
    const char* extension;
    std::optional<PictureFormat> format;
};

TEST(PictureFormatForExtensionTest, ChoosesTheDecoderFromTheUpperCasedExtensionAlone) {
    // Only the five exact upper-case spellings with a leading dot are recognised. Lower case, a
    // missing dot, the empty string and any other extension give nullopt, so the extension must be
    // upper-cased before the lookup.
    const ExtensionCase cases[] = {
        {".BMP", PictureFormat::Bitmap},
        {".JPG", PictureFormat::Jpeg},
        {".JPEG", PictureFormat::Jpeg},
        {".PNG", PictureFormat::Png},
        {".GIF", PictureFormat::Gif},
        {".JPE", std::nullopt},
        {".jpg", std::nullopt},
        {"JPG", std::nullopt},
        {"", std::nullopt},
        {".TIF", std::nullopt},
    };
    for (const ExtensionCase& extension : cases) {
        EXPECT_EQ(PictureFormatForExtension(extension.extension), extension.format)
            << extension.extension;
    }
}

}  // namespace
}  // namespace orvessa
