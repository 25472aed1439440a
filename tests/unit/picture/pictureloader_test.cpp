/*
 * Tests LoadFittedPicture by writing pictures into a temporary folder and checking what comes
 * back. Files are written by Qt, by libjpeg through the fixtures, or built byte by byte. Decoded
 * pixels are compared against colour bands or quarters, allowing a tolerance for JPEG. Damaged,
 * mismatched, missing or oversized files must throw a BoardError whose text names the file.
 * Fitting into a client area is checked through the returned Placement and image size. Exif
 * orientation tags are checked for JPEG APP1 segments and PNG eXIf chunks. Each table of cases
 * drives one parameterised test, and each fixture owns a TemporaryFolder so every test writes into
 * a fresh folder that is removed afterwards.
 */
#include "platform/picture/pictureloader.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>

#include "platform/boarderror.h"
#include "tests/unit/picture/picturefixtures.h"

namespace orvessa {
namespace {

using testing::GifFrame;
using testing::JpegOptions;
using testing::JpegSamples;
using testing::MakeExif;
using testing::MakeGif;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::TiffByteOrder;
using testing::TiffEntry;
using testing::WithPngChunkAfterHeader;
using testing::WriteFile;
using testing::WriteJpeg;

// Colours are ARGB words with alpha in the top byte; every colour except kTransparent is fully
// opaque.
constexpr std::uint32_t kOrange = 0xFFC83214;
constexpr std::uint32_t kBlue = 0xFF1E64DC;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kLightGrey = 0xFFC8C8C8;
constexpr std::uint32_t kDarkGrey = 0xFF282828;
// Both alpha and colour are zero, so the comparison in CloseTo also checks that alpha is zero.
constexpr std::uint32_t kTransparent = 0x00000000;
// kOrange at half opacity, premultiplied.
constexpr std::uint32_t kHalfOrange = 0x8064190A;

// Band pictures are this size: the border between the bands lies on a JPEG block row, so
// everything but the rows next to it decodes to the band's colour.
constexpr int kWidth = 64;
// 64 is a multiple of 16, so the middle row 32 starts a new JPEG block row, including for
// subsampled chroma.
constexpr int kHeight = 64;
// Half-width of the strip skipped around a border. ExpectBands skips rows 29 to 35 of a 64-row
// picture, and ExpectQuarters skips the same span of rows and columns.
constexpr int kBorderRows = 4;

// Generous enough for JPEG's rounding at quality 90, tight enough to tell colours apart.
constexpr int kJpegTolerance = 6;

// Extracts one 8-bit channel; a shift of 0, 8, 16 or 24 picks blue, green, red or alpha of an ARGB
// word.
int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

bool CloseTo(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Compares all four channels, alpha included, so an opaque pixel never passes for a
    // transparent one.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            return false;
        }
    }
    return true;
}

std::uint32_t PixelAt(const Picture& picture, int x, int y) {
    // Row-major index into a buffer of width times height pixels. The cast to size_t comes before
    // the multiplication so the product is not computed in int.
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// Checks every pixel against the band it lies in (top or bottom half), except near the border.
void ExpectBands(const Picture& picture, std::uint32_t top, std::uint32_t bottom, int tolerance) {
    // ASSERT in a void helper returns from the helper only; without this check, PixelAt could read
    // past the end of a buffer that is too short.
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
    const int border = picture.height / 2;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        // Skips rows closer than kBorderRows to the middle, where JPEG blocks blend the two bands.
        if (std::abs(y - border) < kBorderRows) {
            continue;
        }
        for (int x = 0; x < picture.width; ++x) {
            if (!CloseTo(PixelAt(picture, x, y), y < border ? top : bottom, tolerance)) {
                ++wrong;
            }
        }
    }
    // On failure, the first and last pixels are printed in hex to show which way the colours went
    // wrong.
    EXPECT_EQ(wrong, 0) << "first pixel " << std::hex << PixelAt(picture, 0, 0) << ", last pixel "
                        << PixelAt(picture, picture.width - 1, picture.height - 1);
}

QImage BandImage(QImage::Format format, std::uint32_t top, std::uint32_t bottom) {
    // setPixel on the default formats takes an ARGB word, so band colours are passed as written in
    // the constants.
    QImage image(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.setPixel(x, y, y < kHeight / 2 ? top : bottom);
        }
    }
    return image;
}

void SaveWithQt(const QImage& image, const std::string& path, const char* format) {
    // A failed save stops only this helper, not the calling test. The later load then reports its
    // own failure.
    ASSERT_TRUE(image.save(QString::fromStdString(path), format)) << path;
}

// Repeats one pixel's bytes across each row. The top half uses topPixel and the bottom half uses
// bottomPixel, so the number of components is the length of the pixel vectors.
std::vector<std::uint8_t> BandSamples(std::vector<std::uint8_t> topPixel,
                                      std::vector<std::uint8_t> bottomPixel) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < kHeight; ++y) {
        const std::vector<std::uint8_t>& pixel = y < kHeight / 2 ? topPixel : bottomPixel;
        for (int x = 0; x < kWidth; ++x) {
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        }
    }
    return bytes;
}

void WriteBandJpeg(const std::string& path, std::vector<std::uint8_t> topPixel,
                   std::vector<std::uint8_t> bottomPixel, bool progressive = false) {
    // The number of components comes from the sample pixel: 1 for grey, 3 for RGB, 4 for CMYK, as
    // JpegSamples expects.
    const int components = static_cast<int>(topPixel.size());
    WriteJpeg(path,
              JpegSamples{kWidth, kHeight, components,
                          BandSamples(std::move(topPixel), std::move(bottomPixel))},
              JpegOptions{90, progressive});
}

std::vector<std::uint8_t> BandIndices(std::uint8_t top, std::uint8_t bottom) {
    // Fills every index with the bottom one, then overwrites the first half (rows 0 to 31) with
    // the top one.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(kWidth) * kHeight, bottom);
    std::fill(indices.begin(), indices.begin() + kWidth * kHeight / 2, top);
    return indices;
}

// Bytes that look like a photograph's worth of detail, the same on every run.
std::vector<std::uint8_t> NoiseSamples(int width, int height, int components) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * components);
    // A fixed seed makes every run produce the same bytes.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte of the 32-bit state as the sample.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

QImage NoiseImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    const std::vector<std::uint8_t> bytes = NoiseSamples(width, height, 3);
    for (int y = 0; y < height; ++y) {
        // Copies row by row because a QImage's scan lines are padded to a 32-bit boundary and need
        // not be width times 3 bytes long.
        std::copy_n(&bytes[static_cast<std::size_t>(y) * width * 3], width * 3, image.scanLine(y));
    }
    return image;
}

FittedPicture LoadAtOwnSize(const std::string& path, PictureFormat format) {
    // The arguments are the client width and height, stretch, proportional and auto-rotate. With
    // stretch off, any picture up to 1000 by 1000 keeps its own size, centred.
    return LoadFittedPicture(path, format, 1000, 1000, false, true, true);
}

// Runs the load and expects a BoardError whose text names the file and holds `detail`.
void ExpectLoadFailure(const std::string& path, const std::function<void()>& load,
                       const std::string& detail = {}) {
    // Only a BoardError is caught; any other exception propagates and gtest reports it as a
    // failure. An empty detail always matches, because find of an empty string returns 0.
    try {
        load();
        ADD_FAILURE() << "no error for " << path;
    } catch (const BoardError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(detail), std::string::npos) << text;
    }
}

// One decode case: how to write the file, and the top and bottom band colours expected back within
// the given per-channel tolerance.
struct DecodeCase {
    const char* name;
    const char* fileName;
    PictureFormat format;
    std::function<void(const std::string& path)> write;
    std::uint32_t top;
    std::uint32_t bottom;
    int tolerance;
};

// JPEG cases use kJpegTolerance for lossy rounding; lossless formats must match exactly, except
// for one step of premultiplication rounding in the alpha PNG.
const DecodeCase kDecodeCases[] = {
    {"Bitmap24", "bands.bmp", PictureFormat::Bitmap,
     [](const std::string& path) {
         SaveWithQt(BandImage(QImage::Format_RGB32, kOrange, kBlue), path, "BMP");
     },
     kOrange, kBlue, 0},
    {"Bitmap8", "bands8.bmp", PictureFormat::Bitmap,
     [](const std::string& path) {
         QImage indexed(kWidth, kHeight, QImage::Format_Indexed8);
         // More than 16 colours, or the bitmap is written with 4 bits per pixel.
         QList<QRgb> colours(256, 0xFF000000);
         colours[0] = kOrange;
         colours[1] = kBlue;
         indexed.setColorTable(colours);
         for (int y = 0; y < kHeight; ++y) {
             const uchar index = y < kHeight / 2 ? 0 : 1;
             std::fill_n(indexed.scanLine(y), kWidth, index);
         }
         SaveWithQt(indexed, path, "BMP");
         // Byte 28 is the bits-per-pixel field of a BMP: 14 bytes of file header plus 14 bytes
         // into the info header.
         ASSERT_EQ(ReadFile(path)[28], 8) << "an 8-bit bitmap was expected";
     },
     kOrange, kBlue, 0},
    {"Png", "bands.png", PictureFormat::Png,
     [](const std::string& path) {
         SaveWithQt(BandImage(QImage::Format_RGB32, kOrange, kBlue), path, "PNG");
     },
     kOrange, kBlue, 0},
    {"PngWithAlpha", "alpha.png", PictureFormat::Png,
     [](const std::string& path) {
         // Stored as 0x80C83214, unpremultiplied. The loader is expected to return premultiplied
         // pixels: 200, 50 and 20 times 128 over 255 give 100, 25 and 10, which is kHalfOrange.
         // The tolerance of 1 absorbs rounding.
         SaveWithQt(BandImage(QImage::Format_ARGB32, 0x80C83214, kTransparent), path, "PNG");
     },
     kHalfOrange, kTransparent, 1},
    {"Gif", "bands.gif", PictureFormat::Gif,
     [](const std::string& path) {
         // Palette entries are RGB without alpha: index 0 is orange and index 1 is blue, so the
         // bands match kOrange and kBlue.
         WriteFile(path,
                   MakeGif(kWidth, kHeight, {0xC83214, 0x1E64DC}, {GifFrame{BandIndices(0, 1)}}));
     },
     kOrange, kBlue, 0},
    {"GifWithTransparency", "transparent.gif", PictureFormat::Gif,
     [](const std::string& path) {
         // Index 1 is marked transparent, so the blue bottom band must come back as the all-zero
         // kTransparent.
         WriteFile(path, MakeGif(kWidth, kHeight, {0xC83214, 0x1E64DC},
                                 {GifFrame{BandIndices(0, 1)}}, 1));
     },
     kOrange, kTransparent, 0},
    {"Jpeg", "bands.jpg", PictureFormat::Jpeg,
     [](const std::string& path) {
         // 200, 50, 20 and 30, 100, 220 are the channels of kOrange and kBlue.
         WriteBandJpeg(path, {200, 50, 20}, {30, 100, 220});
     },
     kOrange, kBlue, kJpegTolerance},
    {"ProgressiveJpeg", "progressive.jpeg", PictureFormat::Jpeg,
     [](const std::string& path) {
         WriteBandJpeg(path, {200, 50, 20}, {30, 100, 220}, true);
     },
     kOrange, kBlue, kJpegTolerance},
    {"GreyscaleJpeg", "grey.jpg", PictureFormat::Jpeg,
     [](const std::string& path) { WriteBandJpeg(path, {200}, {40}); }, kLightGrey, kDarkGrey,
     kJpegTolerance},
    // Inks stored inverted, as Photoshop writes them: red is no cyan and no black ink.
    {"CmykJpeg", "cmyk.jpg", PictureFormat::Jpeg,
     [](const std::string& path) {
         // The bytes are inverted inks. The top stores cyan 0, magenta 255, yellow 255 and black
         // 0, which prints red. The bottom stores only yellow ink, which gives 0xFFFFFF00.
         WriteBandJpeg(path, {255, 0, 0, 255}, {255, 255, 0, 255});
     },
     kRed, 0xFFFFFF00, kJpegTolerance},
};

// gtest prints parameters through PrintTo, so failure messages show the case name instead of raw
// struct bytes.
void PrintTo(const DecodeCase& decode, std::ostream* out) {
    *out << decode.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {
  protected:
    TemporaryFolder folder_;
};

TEST_P(DecodeTest, DecodesToItsColoursAtItsOwnSize) {
    const DecodeCase& decode = GetParam();
    const std::string path = folder_.File(decode.fileName);
    decode.write(path);

    // Loaded into a 1000 by 1000 client, so every case keeps its 64 by 64 size.
    const FittedPicture fitted = LoadAtOwnSize(path, decode.format);

    EXPECT_EQ(fitted.sourceWidth, kWidth);
    EXPECT_EQ(fitted.sourceHeight, kHeight);
    // Centred in the 1000 by 1000 client: (1000 - 64) / 2 = 468 on both axes.
    EXPECT_EQ(fitted.placement, (Placement{468, 468, kWidth, kHeight}));
    ASSERT_EQ(fitted.image.width, kWidth);
    ASSERT_EQ(fitted.image.height, kHeight);
    ExpectBands(fitted.image, decode.top, decode.bottom, decode.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& caseInfo) {
                             // Case names are plain identifiers, so they serve directly as gtest
                             // test names.
                             return caseInfo.param.name;
                         });

TEST(AnimatedGifTest, ShowsTheFirstFrameOnly) {
    TemporaryFolder folder;
    const std::string path = folder.File("animated.gif");
    const std::vector<std::uint8_t> allFirst(kWidth * kHeight, 0);
    const std::vector<std::uint8_t> allSecond(kWidth * kHeight, 1);
    // Frame one is all index 0 (red) and frame two is all index 1 (green). The result must be red
    // everywhere to show that only the first frame is used.
    WriteFile(path, MakeGif(kWidth, kHeight, {0xFF0000, 0x00FF00},
                            {GifFrame{allFirst}, GifFrame{allSecond}}));

    ExpectBands(LoadAtOwnSize(path, PictureFormat::Gif).image, kRed, kRed, 0);
}

// Writers of a valid file of each format, with enough data that cutting it loses pixels.
struct FormatWriter {
    // File name inside the test's folder; it also names the test instance once sanitised.
    const char* fileName;
    PictureFormat format;
    std::function<void(const std::string& path)> write;
};

void WriteDetailedBitmap(const std::string& path) {
    // 200 by 150 noise defeats compression, so cutting the file at any point loses pixel data.
    SaveWithQt(NoiseImage(200, 150), path, "BMP");
}

void WriteDetailedPng(const std::string& path) {
    SaveWithQt(NoiseImage(200, 150), path, "PNG");
}

void WriteDetailedGif(const std::string& path) {
    WriteFile(path, MakeGif(200, 150, {0xFF0000, 0x00FF00}, {GifFrame{NoiseSamples(200, 150, 1)}}));
}

void WriteDetailedJpeg(const std::string& path) {
    WriteJpeg(path, JpegSamples{200, 150, 3, NoiseSamples(200, 150, 3)}, JpegOptions{});
}

const FormatWriter kDetailedFiles[] = {
    {"detail.bmp", PictureFormat::Bitmap, WriteDetailedBitmap},
    {"detail8.bmp", PictureFormat::Bitmap,
     [](const std::string& path) {
         // Noise converted to an indexed image, so the 8-bit bitmap path is also fed a damaged
         // file.
         SaveWithQt(NoiseImage(200, 150).convertToFormat(QImage::Format_Indexed8), path, "BMP");
     }},
    {"detail.png", PictureFormat::Png, WriteDetailedPng},
    {"detail.gif", PictureFormat::Gif, WriteDetailedGif},
    {"detail.jpg", PictureFormat::Jpeg, WriteDetailedJpeg},
    {"detail-progressive.jpg", PictureFormat::Jpeg,
     [](const std::string& path) {
         WriteJpeg(path, JpegSamples{200, 150, 3, NoiseSamples(200, 150, 3)},
                   JpegOptions{90, true});
     }},
};

void PrintTo(const FormatWriter& writer, std::ostream* out) {
    *out << writer.fileName;
}

class DamagedFileTest : public ::testing::TestWithParam<FormatWriter> {
  protected:
    // Writes the parameter's whole, valid file and returns its path. Each damage test starts from
    // this file.
    std::string WriteWhole() {
        const std::string path = folder_.File(GetParam().fileName);
        GetParam().write(path);
        return path;
    }

    // Every load passes through LoadAtOwnSize with the parameter's format.
    void ExpectFailure(const std::string& path, const std::string& detail = {}) {
        ExpectLoadFailure(
            path, [&] { LoadAtOwnSize(path, GetParam().format); }, detail);
    }

    TemporaryFolder folder_;
};

TEST_P(DamagedFileTest, WholeFileDecodes) {
    const std::string path = WriteWhole();
    const FittedPicture fitted = LoadAtOwnSize(path, GetParam().format);
    EXPECT_EQ(fitted.image.width, 200);
    EXPECT_EQ(fitted.image.height, 150);
}

// A file still being copied into the folder: never shown half decoded.
TEST_P(DamagedFileTest, FileCutShortFails) {
    const std::string path = WriteWhole();
    const std::string whole = ReadFile(path);
    // Cuts at half the file and at 16 bytes short of its end, so both the middle of the pixel data
    // and its last part are covered.
    for (const std::size_t kept : {whole.size() / 2, whole.size() - 16}) {
        WriteFile(path, whole.substr(0, kept));
        ExpectFailure(path);
    }
}

TEST_P(DamagedFileTest, EmptyOrGarbageFileFails) {
    const std::string path = WriteWhole();
    WriteFile(path, "");
    ExpectFailure(path);
    // 4096 copies of one byte carry no signature or header of any format.
    WriteFile(path, std::string(4096, '\x5A'));
    ExpectFailure(path);
}

TEST_P(DamagedFileTest, MissingFileFails) {
    // The path names a file that was never written; the error text must include the system's
    // message for a missing file.
    ExpectFailure(folder_.File(std::string("missing-") + GetParam().fileName),
                  "No such file or directory");
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedFileTest, ::testing::ValuesIn(kDetailedFiles),
                         [](const ::testing::TestParamInfo<FormatWriter>& caseInfo) {
                             // gtest names allow only letters, digits and underscores, so
                             // "detail-progressive.jpg" becomes "detail_progressive_jpg".
                             std::string name = caseInfo.param.fileName;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(DamagedJpegTest, MarkerInsideThePixelDataFails) {
    TemporaryFolder folder;
    const std::string path = folder.File("marker.jpg");
    WriteDetailedJpeg(path);
    std::string bytes = ReadFile(path);
    // Starts in the middle of the file, well inside the entropy-coded data.
    std::size_t at = bytes.size() / 2;
    // If the byte before is 0xFF, the byte at `at` is that 0xFF's stuffed zero. Moving one on
    // keeps the preceding byte intact, so the new marker stands apart from it.
    while (bytes[at - 1] == '\xFF') {
        ++at;
    }
    // Writes a two-byte marker over the pixel data, so the decoder meets a marker where coded data
    // should continue and must report the data as corrupt.
    bytes[at] = '\xFF';
    bytes[at + 1] = '\xD9';
    WriteFile(path, bytes);

    ExpectLoadFailure(
        path, [&] { LoadAtOwnSize(path, PictureFormat::Jpeg); }, "Corrupt");
}

// Appends the low byteCount bytes of value, least significant first, as the BMP format stores
// integers.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// An uncompressed BMP whose header claims the given size, followed by a few bytes of pixels.
std::string BitmapClaimingSize(std::int32_t width, std::int32_t height, int bitsPerPixel) {
    // 14 bytes of file header plus 40 bytes of info header, so the pixels start at offset 54.
    constexpr std::uint32_t kHeadersSize = 14 + 40;
    constexpr std::uint32_t kPixelBytes = 64;
    std::string bytes = "BM";
    // The file size field matches the real length, so only the width and height lie.
    AppendLittleEndian(bytes, kHeadersSize + kPixelBytes, 4);
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, kHeadersSize, 4);
    // Header size 40 selects the classic info header, followed by width, height, one plane and the
    // bit count.
    AppendLittleEndian(bytes, 40, 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(bitsPerPixel), 2);
    // Uncompressed; the image size, resolutions and colour counts left to the reader.
    bytes.append(4 * 6, '\0');
    // Only 64 bytes of pixels follow, far fewer than any of the claimed sizes needs.
    bytes.append(kPixelBytes, '\x7F');
    return bytes;
}

// Sizes whose pixel data no file can hold, some so large that working out the byte count
// overflows 64 bits; a negative height stores the rows top down.
TEST(DamagedBitmapTest, HeaderClaimingMorePixelsThanAnyFileHoldsFails) {
    struct Claim {
        std::int32_t width;
        std::int32_t height;
        int bitsPerPixel;
    };
    // INT32_MAX by INT32_MAX at 32 bits is about 2^31 * 2^31 * 4 = 2^64 bytes, which overflows a
    // 64-bit byte count.
    constexpr std::int32_t kWidest = INT32_MAX;
    constexpr std::int32_t kTallest = INT32_MAX;
    // INT32_MIN is a top-down height whose size, 2^31 rows, does not fit in an int32 when negated.
    constexpr std::int32_t kTallestTopDown = INT32_MIN;
    // Besides the overflowing products, one row of INT32_MAX pixels alone is about 8 GiB. The
    // 1-bit case with 2^31 rows still needs about 256 MiB, and the single top-down row of height
    // -1 needs the same 8 GiB.
    const Claim claims[] = {
        {kWidest, kTallestTopDown, 32},
        {kWidest, kTallest, 32},
        {kWidest, kTallest, 24},
        {1 << 30, kTallestTopDown, 32},
        {kWidest, 1, 32},
        {1, kTallestTopDown, 1},
        {kWidest, -1, 32},
    };
    TemporaryFolder folder;
    const std::string path = folder.File("claims.bmp");
    for (const Claim& claim : claims) {
        // SCOPED_TRACE adds the claimed size to any failure inside this iteration, because every
        // claim reuses one file path.
        SCOPED_TRACE(::testing::Message() << claim.width << " x " << claim.height << " at "
                                          << claim.bitsPerPixel << " bits");
        WriteFile(path, BitmapClaimingSize(claim.width, claim.height, claim.bitsPerPixel));
        ExpectLoadFailure(
            path, [&] { LoadAtOwnSize(path, PictureFormat::Bitmap); },
            "ends before its picture data");
    }
}

// The decoder follows the format it is given, never the contents: a PNG named banner.jpg
// fails as JPEG, and so on.
TEST(FormatMismatchTest, ContentsOfAnotherFormatFail) {
    TemporaryFolder folder;
    const std::string png = folder.File("real.png");
    const std::string jpeg = folder.File("real.jpg");
    const std::string bitmap = folder.File("real.bmp");
    const std::string gif = folder.File("real.gif");
    WriteDetailedBitmap(bitmap);
    WriteDetailedPng(png);
    WriteDetailedGif(gif);
    WriteDetailedJpeg(jpeg);

    struct Mismatch {
        std::string contents;
        const char* fileName;
        PictureFormat format;
    };
    // Each entry feeds one format's bytes to the loader under a different format, covering all
    // four decoders as the receiving side.
    const Mismatch mismatches[] = {
        {png, "banner.jpg", PictureFormat::Jpeg},   {jpeg, "photo.png", PictureFormat::Png},
        {png, "logo.bmp", PictureFormat::Bitmap},   {bitmap, "logo.gif", PictureFormat::Gif},
        {gif, "clip.png", PictureFormat::Png},      {jpeg, "photo.gif", PictureFormat::Gif},
        {bitmap, "scan.jpeg", PictureFormat::Jpeg}, {gif, "anim.bmp", PictureFormat::Bitmap},
    };
    for (const Mismatch& mismatch : mismatches) {
        const std::string path = folder.File(mismatch.fileName);
        // Copies the real file's bytes under a name whose extension matches the declared format.
        // This shows the extension is not what decides the failure.
        WriteFile(path, ReadFile(mismatch.contents));
        ExpectLoadFailure(
            path, [&] { LoadAtOwnSize(path, mismatch.format); }, "could not be decoded");
    }
}

struct FitCase {
    const char* name;
    PictureFormat format;
    int width;
    int height;
    int clientWidth;
    int clientHeight;
    bool stretch;
    bool proportional;
    Placement expected;
};

// Expected placements traced from the numbers. 3000 by 2000 into 1920 by 1080 scales by 1080/2000
// to 1620 by 1080 at x = 150. 1001 by 777 into 640 by 480 gives 618 by 480 at x = 11. 2 by 5000
// gives a width of 0 at x = 960. With neither stretch nor proportional, 300 by 200 keeps its size
// in a 100 by 100 client at -100, -50.
const FitCase kFitCases[] = {
    {"LargeJpegShrunkThroughDctScaling",
     PictureFormat::Jpeg,
     3000,
     2000,
     1920,
     1080,
     false,
     true,
     {150, 0, 1620, 1080}},
    {"OddSizedJpegShrunk",
     PictureFormat::Jpeg,
     1001,
     777,
     640,
     480,
     false,
     true,
     {11, 0, 618, 480}},
    {"JpegShrunkWithoutProportions",
     PictureFormat::Jpeg,
     1000,
     800,
     300,
     900,
     true,
     false,
     {0, 0, 300, 900}},
    {"SmallJpegEnlarged", PictureFormat::Jpeg, 40, 30, 400, 400, true, true, {0, 50, 400, 300}},
    {"SmallPngEnlargedWithoutProportions",
     PictureFormat::Png,
     40,
     30,
     100,
     50,
     true,
     false,
     {0, 0, 100, 50}},
    {"LargeBitmapShrunk",
     PictureFormat::Bitmap,
     900,
     300,
     300,
     300,
     false,
     true,
     {0, 100, 300, 100}},
    {"SliverJpegHasNoPixels",
     PictureFormat::Jpeg,
     2,
     5000,
     1920,
     1080,
     false,
     true,
     {960, 0, 0, 1080}},
    {"LargeGifCutOffAtOwnSize",
     PictureFormat::Gif,
     300,
     200,
     100,
     100,
     false,
     false,
     {-100, -50, 300, 200}},
};

// Writes a picture of one orange colour at the given size in the given format: JPEG through
// libjpeg, GIF from a one-entry palette, and PNG or BMP through Qt.
void WriteSolid(const std::string& path, PictureFormat format, int width, int height) {
    switch (format) {
        case PictureFormat::Jpeg: {
            // Three bytes per pixel, holding the RGB channels of kOrange.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 3);
            for (std::size_t i = 0; i < bytes.size(); i += 3) {
                bytes[i] = 200;
                bytes[i + 1] = 50;
                bytes[i + 2] = 20;
            }
            WriteJpeg(path, JpegSamples{width, height, 3, bytes}, JpegOptions{});
            return;
        }
        case PictureFormat::Gif:
            WriteFile(path, MakeGif(width, height, {0xC83214},
                                    {GifFrame{std::vector<std::uint8_t>(width * height, 0)}}));
            return;
        case PictureFormat::Png:
        case PictureFormat::Bitmap: {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(kOrange);
            SaveWithQt(image, path, format == PictureFormat::Png ? "PNG" : "BMP");
            return;
        }
    }
}

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, ComesOutAtExactlyTheFittedSize) {
    const FitCase& fit = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.File("solid");
    WriteSolid(path, fit.format, fit.width, fit.height);

    // Unlike LoadAtOwnSize, the client size, stretch and proportional flags come from the case;
    // auto-rotate stays on.
    const FittedPicture fitted = LoadFittedPicture(
        path, fit.format, fit.clientWidth, fit.clientHeight, fit.stretch, fit.proportional, true);

    EXPECT_EQ(fitted.sourceWidth, fit.width);
    EXPECT_EQ(fitted.sourceHeight, fit.height);
    EXPECT_EQ(fitted.placement, fit.expected);
    // The image must have exactly the placement's size, including width 0 for the sliver case.
    ASSERT_EQ(fitted.image.width, fit.expected.width);
    ASSERT_EQ(fitted.image.height, fit.expected.height);
    // Both bands are orange, so the border skip does not matter. The JPEG tolerance is used for
    // every format. With a width of 0 the pixel buffer is empty and no pixel is checked.
    ExpectBands(fitted.image, kOrange, kOrange, kJpegTolerance);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitTest, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

// A JPEG whose frame header claims a size it may not be shown at.
std::string JpegClaimingSize(const TemporaryFolder& folder, int width, int height) {
    const std::string path = folder.File("claims.jpg");
    // A real 16 by 16 JPEG, so only the size fields in its frame header differ from a valid file.
    WriteSolid(path, PictureFormat::Jpeg, 16, 16);
    std::string bytes = ReadFile(path);
    // Finds the baseline frame marker. Five bytes on (marker 2, length 2, precision 1) come height
    // and width, each stored as two bytes with the high byte first.
    const std::size_t frame = bytes.find("\xFF\xC0");
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    WriteFile(path, bytes);
    return path;
}

TEST(PictureSizeLimitTest, RefusesPicturesTooLargeToHoldBeforeDecoding) {
    TemporaryFolder folder;
    // 60000 by 60000 is 3.6 billion pixels. The 16 by 16 of real data is never reached, so the
    // refusal must happen before decoding.
    const std::string huge = JpegClaimingSize(folder, 60000, 60000);
    ExpectLoadFailure(
        huge, [&] { LoadFittedPicture(huge, PictureFormat::Jpeg, 1920, 1080, false, false, true); },
        "too large");

    const std::string small = folder.File("small.png");
    WriteSolid(small, PictureFormat::Png, 40, 30);
    // The source is only 40 by 30, but stretching it to a 20000 by 20000 client asks for 400
    // million output pixels, which is also refused.
    ExpectLoadFailure(
        small,
        [&] { LoadFittedPicture(small, PictureFormat::Png, 20000, 20000, true, false, true); },
        "too large");
}

// Photos that carry an orientation tag. Their pictures have a colour of their own in each
// quarter, so where the colours land tells how the picture was turned.
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
using CornerColours = std::array<std::uint32_t, 4>;
// Upright colours indexed in Corner order: red top left, green top right, blue bottom left, yellow
// bottom right.
constexpr CornerColours kUprightColours = {kRed, kGreen, kBlue, 0xFFFFFF00};

struct OrientationCase {
    // Exif orientation value, 1 to 8, written into the tag.
    int tag;
    const char* name;
    // The upright corner that each stored corner lands in, in Corner order.
    std::array<Corner, 4> landsIn;
};

const OrientationCase kOrientations[] = {
    {1, "TopLeft", {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
    {2, "TopRight", {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
    {3, "BottomRight", {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
    {4, "BottomLeft", {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
    {5, "LeftTop", {kTopLeft, kBottomLeft, kTopRight, kBottomRight}},
    {6, "RightTop", {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
    {7, "RightBottom", {kBottomRight, kTopRight, kBottomLeft, kTopLeft}},
    {8, "LeftBottom", {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
};
// Index 5 is the tag 6 case, a quarter turn to the right.
constexpr const OrientationCase& kQuarterTurnRight = kOrientations[5];

bool TurnsAQuarter(const OrientationCase& orientation) {
    // Tags 5 to 8 swap width and height; tags 1 to 4 keep them.
    return orientation.tag >= 5;
}

// The stored colours of a picture that shows kUprightColours once the tag has turned it.
CornerColours StoredColours(const OrientationCase& orientation) {
    // Each stored corner gets the upright colour of the corner it lands in. For tag 6, the stored
    // top left lands in the top right, so it is stored green.
    CornerColours stored{};
    for (int corner = 0; corner < 4; ++corner) {
        stored[corner] = kUprightColours[orientation.landsIn[corner]];
    }
    return stored;
}

// Keep each quarter's border on a JPEG block (sides in multiples of 32), so that all but the
// pixels next to the middle lines decode to the quarter's colour.
QImage QuarterImage(int width, int height, const CornerColours& colours) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Corner index 0 to 3 follows the Corner enum: add 2 for the bottom half and 1 for the
            // right half.
            const int corner = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            image.setPixel(x, y, colours[corner]);
        }
    }
    return image;
}

// Checks every pixel against the colour of the quarter it lies in, except next to the
// middle lines.
void ExpectQuarters(const Picture& picture, const CornerColours& colours, int tolerance) {
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Compares doubled coordinates so odd sizes work. For width 64, columns 28 to 35 are
            // skipped, because 2x + 1 - 64 lies within 8 of zero.
            if (std::abs(2 * x + 1 - picture.width) < 2 * kBorderRows ||
                std::abs(2 * y + 1 - picture.height) < 2 * kBorderRows) {
                continue;
            }
            // Same quarter rule as QuarterImage, applied to the loaded picture's own size.
            const int corner = (y < picture.height / 2 ? 0 : 2) + (x < picture.width / 2 ? 0 : 1);
            if (!CloseTo(PixelAt(picture, x, y), colours[corner], tolerance)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "corners " << std::hex << PixelAt(picture, 0, 0) << " "
                        << PixelAt(picture, picture.width - 1, 0) << " "
                        << PixelAt(picture, 0, picture.height - 1) << " "
                        << PixelAt(picture, picture.width - 1, picture.height - 1);
}

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;
constexpr std::uint16_t kTiffLong = 4;

TiffEntry OrientationEntry(int tag) {
    // A single SHORT, so the value lies in the entry itself.
    return {kOrientationTag, kTiffShort, 1, static_cast<std::uint32_t>(tag)};
}

std::string ExifWithOrientation(int tag) {
    return MakeExif({OrientationEntry(tag)});
}

void WriteTaggedJpeg(const std::string& path, const QImage& stored,
                     const std::vector<std::string>& app1Segments) {
    // Samples are built from the image's bytes so the JPEG stores the pixels exactly as laid out,
    // with no orientation applied.
    JpegSamples samples{stored.width(), stored.height(), 3, {}};
    for (int y = 0; y < stored.height(); ++y) {
        const uchar* row = stored.constScanLine(y);
        // Takes only width times 3 bytes of each scan line, leaving out Qt's row padding.
        samples.bytes.insert(samples.bytes.end(), row, row + stored.width() * 3);
    }
    WriteJpeg(path, samples, JpegOptions{}, app1Segments);
}

// The eXIf chunk holds the TIFF structure alone, without the "Exif\0\0" of a JPEG's segment.
void WriteTaggedPng(const std::string& path, const QImage& stored, const std::string& exif) {
    SaveWithQt(stored, path, "PNG");
    // Drops the first 6 bytes of the JPEG-style block, then inserts the chunk after the PNG
    // header, where WithPngChunkAfterHeader computes its CRC.
    WriteFile(path, WithPngChunkAfterHeader(ReadFile(path), "eXIf", exif.substr(6)));
}

// A picture larger than its client area goes through the DCT-scaled decode and the
// resampler; one that fits is decoded at its own size straight into the result.
struct OrientedSize {
    const char* name;
    int storedWidth;
    int storedHeight;
    int clientSide;
    Placement asStored;
    Placement quarterTurned;
};

// At own size, 96 by 64 centres at (1000 - 96) / 2 = 452 and (1000 - 64) / 2 = 468, and turned it
// becomes 64 by 96 at 468, 452. Shrunk into 200 by 200, 640 by 480 becomes 200 by 150 at y = 25,
// and turned it becomes 150 by 200 at x = 25.
const OrientedSize kOrientedSizes[] = {
    {"AtOwnSize", 96, 64, 1000, {452, 468, 96, 64}, {468, 452, 64, 96}},
    {"ShrunkThroughDctScaling", 640, 480, 200, {0, 25, 200, 150}, {25, 0, 150, 200}},
};

void PrintTo(const OrientationCase& orientation, std::ostream* out) {
    *out << orientation.name;
}

void PrintTo(const OrientedSize& size, std::ostream* out) {
    *out << size.name;
}

using OrientationParam = std::tuple<OrientationCase, OrientedSize>;

class OrientationTest : public ::testing::TestWithParam<OrientationParam> {
  protected:
    TemporaryFolder folder_;
};

TEST_P(OrientationTest, JpegStandsUprightAtItsUprightSize) {
    // Each instance pairs one orientation tag with one size, so every tag goes through both the
    // own-size path and the shrinking path.
    const auto& [orientation, size] = GetParam();
    const std::string path = folder_.File("photo.jpg");
    WriteTaggedJpeg(path,
                    QuarterImage(size.storedWidth, size.storedHeight, StoredColours(orientation)),
                    {ExifWithOrientation(orientation.tag)});

    const FittedPicture fitted = LoadFittedPicture(path, PictureFormat::Jpeg, size.clientSide,
                                                   size.clientSide, false, true, true);

    const bool turned = TurnsAQuarter(orientation);
    // The source size reported is the upright size, with width and height swapped for tags 5 to 8.
    EXPECT_EQ(fitted.sourceWidth, turned ? size.storedHeight : size.storedWidth);
    EXPECT_EQ(fitted.sourceHeight, turned ? size.storedWidth : size.storedHeight);
    const Placement expected = turned ? size.quarterTurned : size.asStored;
    EXPECT_EQ(fitted.placement, expected);
    ASSERT_EQ(fitted.image.width, expected.width);
    ASSERT_EQ(fitted.image.height, expected.height);
    // Whatever the tag, the loaded picture must show the upright colours in their upright corners.
    ExpectQuarters(fitted.image, kUprightColours, kJpegTolerance);
}

INSTANTIATE_TEST_SUITE_P(Tags, OrientationTest,
                         ::testing::Combine(::testing::ValuesIn(kOrientations),
                                            ::testing::ValuesIn(kOrientedSizes)),
                         [](const ::testing::TestParamInfo<OrientationParam>& caseInfo) {
                             // The instance name joins the two case names, for example
                             // "RightTopAtOwnSize".
                             return std::string(std::get<0>(caseInfo.param).name) +
                                    std::get<1>(caseInfo.param).name;
                         });

// The formats that carry an orientation tag, each written with the tag of an Exif block.
struct TaggedFormat {
    const char* fileName;
    PictureFormat format;
    std::function<void(const std::string& path, const QImage& stored, const std::string& exif)>
        write;
};

// JPEG receives the whole Exif block as an APP1 segment; PNG goes through WriteTaggedPng, which
// strips the block's header for the eXIf chunk.
const TaggedFormat kTaggedFormats[] = {
    {"photo.jpg", PictureFormat::Jpeg,
     [](const std::string& path, const QImage& stored, const std::string& exif) {
         WriteTaggedJpeg(path, stored, {exif});
     }},
    {"photo.png", PictureFormat::Png, WriteTaggedPng},
};

void PrintTo(const TaggedFormat& tagged, std::ostream* out) {
    *out << tagged.fileName;
}

class TaggedFileTest : public ::testing::TestWithParam<TaggedFormat> {
  protected:
    // A 96 by 64 picture tagged for a quarter turn to the right.
    std::string WriteTurnedRight() {
        const std::string path = folder_.File(GetParam().fileName);
        // Stored 96 by 64 so that tag 6 turns it into a 64 by 96 upright picture.
        GetParam().write(path, QuarterImage(96, 64, StoredColours(kQuarterTurnRight)),
                         ExifWithOrientation(kQuarterTurnRight.tag));
        return path;
    }

    FittedPicture Load(const std::string& path, bool autoRotate) {
        // A 1000 by 1000 client keeps the picture at its own size; only auto-rotate varies.
        return LoadFittedPicture(path, GetParam().format, 1000, 1000, false, true, autoRotate);
    }

    TemporaryFolder folder_;
};

TEST_P(TaggedFileTest, QuarterTurnTagStandsThePictureUpright) {
    const FittedPicture fitted = Load(WriteTurnedRight(), true);
    // Upright size: the stored 96 by 64 with its sides swapped.
    EXPECT_EQ(fitted.sourceWidth, 64);
    EXPECT_EQ(fitted.sourceHeight, 96);
    ASSERT_EQ(fitted.image.width, 64);
    ExpectQuarters(fitted.image, kUprightColours, kJpegTolerance);
}

TEST_P(TaggedFileTest, WithoutAutoRotateThePictureShowsAsStored) {
    const FittedPicture fitted = Load(WriteTurnedRight(), false);
    EXPECT_EQ(fitted.sourceWidth, 96);
    EXPECT_EQ(fitted.sourceHeight, 64);
    // With auto-rotate off, the tag is ignored and the stored 96 by 64 is centred as it is.
    EXPECT_EQ(fitted.placement, (Placement{452, 468, 96, 64}));
    ASSERT_EQ(fitted.image.width, 96);
    ExpectQuarters(fitted.image, StoredColours(kQuarterTurnRight), kJpegTolerance);
}

// A file still being copied, cut inside its Exif block or in its pixels, fails as any cut
// file does, with the same text whether the tag would turn it or not.
TEST_P(TaggedFileTest, FileCutShortFailsAsWithoutATag) {
    const std::string path = WriteTurnedRight();
    const std::string whole = ReadFile(path);
    // "II*" starts the little-endian TIFF header. 12 bytes on lies past the 8-byte header and the
    // 2-byte entry count, 2 bytes into the orientation entry. The same holds for PNG, whose chunk
    // also starts at that header.
    const std::size_t insideTheExif = whole.find("II*") + 12;
    for (const std::size_t kept : {insideTheExif, whole.size() / 2, whole.size() - 16}) {
        SCOPED_TRACE(kept);
        WriteFile(path, whole.substr(0, kept));
        // Indexed by the bool: texts[1] holds the auto-rotate run and texts[0] the other. A run
        // that does not throw leaves its text empty.
        std::string texts[2];
        for (const bool autoRotate : {true, false}) {
            try {
                Load(path, autoRotate);
                ADD_FAILURE() << "no error with autoRotate " << autoRotate;
            } catch (const BoardError& error) {
                texts[autoRotate] = error.what();
            }
        }
        // The text without auto-rotate must name the file, and the auto-rotate text must match it
        // exactly.
        EXPECT_NE(texts[0].find(path), std::string::npos) << texts[0];
        EXPECT_EQ(texts[1], texts[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TaggedFileTest, ::testing::ValuesIn(kTaggedFormats),
                         [](const ::testing::TestParamInfo<TaggedFormat>& caseInfo) {
                             // Only JPEG and PNG are in the table, so the format alone gives a
                             // unique name.
                             return caseInfo.param.format == PictureFormat::Jpeg ? "Jpeg" : "Png";
                         });

// The Exif block of a JPEG as cameras and damaged files lay it out. A damaged or out-of-range
// tag never fails the picture: it shows as stored.
struct ExifLayoutCase {
    const char* name;
    // Builds the APP1 segments to write, in order, when the case runs.
    std::function<std::vector<std::string>()> app1Segments;
    // Whether the 96 by 64 stored picture must come back turned upright to 64 by 96.
    bool turned;
};

std::string ExifWithFirstDirectoryAt(std::uint32_t offset) {
    // Starts from a valid little-endian block tagged 6, then overwrites its first-directory
    // offset.
    std::string exif = ExifWithOrientation(6);
    for (int i = 0; i < 4; ++i) {
        // The offset lies 4 bytes into the TIFF header, after "Exif\0\0", and is written least
        // significant byte first to match the Intel byte order.
        exif[6 + 4 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    return exif;
}

// A thumbnail directory that says the thumbnail is 0 by 0 pixels and 0 bytes long at offset 0.
const std::vector<TiffEntry> kEmptyThumbnail = {
    {0x0100, kTiffLong, 1, 0}, {0x0101, kTiffLong, 1, 0}, {0x0103, kTiffShort, 1, 6},
    {0x0201, kTiffLong, 1, 0}, {0x0202, kTiffLong, 1, 0},
};

// An offset far past the end of any file written here.
constexpr std::uint32_t kPastAnyFile = 0x7FFFFFF0;

// Three sound layouts turn the picture. In every other case the tag cannot be read or is out of
// range, and the picture must show as stored instead of failing: no orientation entry, a value or
// directory offset beyond the file, a block cut inside the entry, a LONG instead of a SHORT,
// values 0 and 9, or a block missing its "Exif\0\0".
const ExifLayoutCase kExifLayouts[] = {
    {"MotorolaByteOrder",
     [] {
         return std::vector<std::string>{
             MakeExif({OrientationEntry(6)}, {}, TiffByteOrder::Motorola)};
     },
     true},
    {"AfterAnXmpPacket",
     [] {
         // An XMP segment comes first, so the Exif block is not the first APP1 segment. The
         // explicit length of 41 keeps the embedded NUL that ends the namespace.
         return std::vector<std::string>{
             std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41), ExifWithOrientation(6)};
     },
     true},
    {"BesideAnEmptyThumbnail",
     [] { return std::vector<std::string>{MakeExif({OrientationEntry(6)}, kEmptyThumbnail)}; },
     true},
    {"OnlyAnEmptyThumbnail", [] { return std::vector<std::string>{MakeExif({}, kEmptyThumbnail)}; },
     false},
    {"TagValueBeyondTheEndOfTheFile",
     [] {
         // Four SHORTs take 8 bytes, more than fit in the entry, so the value is read as an
         // offset, here beyond the file.
         return std::vector<std::string>{
             MakeExif({{kOrientationTag, kTiffShort, 4, kPastAnyFile}})};
     },
     false},
    {"DirectoryBeyondTheEndOfTheFile",
     [] { return std::vector<std::string>{ExifWithFirstDirectoryAt(kPastAnyFile)}; }, false},
    {"BlockEndingInsideTheTag",
     [] { return std::vector<std::string>{ExifWithOrientation(6).substr(0, 6 + 8 + 2 + 8)}; },
     false},
    {"TagOfTheWrongType",
     [] {
         return std::vector<std::string>{MakeExif({{kOrientationTag, kTiffLong, 1, 6}})};
     },
     false},
    {"TagZero", [] { return std::vector<std::string>{ExifWithOrientation(0)}; }, false},
    {"TagNine", [] { return std::vector<std::string>{ExifWithOrientation(9)}; }, false},
    {"BlockWithoutItsHeader",
     [] { return std::vector<std::string>{ExifWithOrientation(6).substr(6)}; }, false},
};

void PrintTo(const ExifLayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class ExifLayoutTest : public ::testing::TestWithParam<ExifLayoutCase> {};

TEST_P(ExifLayoutTest, ShowsUprightOnlyWhenTheTagIsSound) {
    TemporaryFolder folder;
    const std::string path = folder.File("photo.jpg");
    // Every layout is written over the same picture stored for a quarter turn right, so the turned
    // flag alone decides which colours are expected.
    WriteTaggedJpeg(path, QuarterImage(96, 64, StoredColours(kQuarterTurnRight)),
                    GetParam().app1Segments());

    const FittedPicture fitted = LoadAtOwnSize(path, PictureFormat::Jpeg);

    if (GetParam().turned) {
        // Turned: the upright width is the stored height.
        EXPECT_EQ(fitted.sourceWidth, 64);
        ASSERT_EQ(fitted.image.width, 64);
        ExpectQuarters(fitted.image, kUprightColours, kJpegTolerance);
    } else {
        // As stored: the Exif block is ignored and the width stays 96.
        EXPECT_EQ(fitted.sourceWidth, 96);
        ASSERT_EQ(fitted.image.width, 96);
        ExpectQuarters(fitted.image, StoredColours(kQuarterTurnRight), kJpegTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExifLayoutTest, ::testing::ValuesIn(kExifLayouts),
                         [](const ::testing::TestParamInfo<ExifLayoutCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

// libpng discards an ancillary chunk whose CRC does not match: the picture shows as stored.
TEST(PngExifChunkTest, ChunkWithABadCrcLeavesThePictureAsStored) {
    TemporaryFolder folder;
    const std::string path = folder.File("photo.png");
    WriteTaggedPng(path, QuarterImage(96, 64, StoredColours(kQuarterTurnRight)),
                   ExifWithOrientation(kQuarterTurnRight.tag));
    std::string bytes = ReadFile(path);
    // The CRC follows the 4-byte chunk type and the chunk data, which is the Exif block less its
    // 6-byte header.
    const std::size_t crc = bytes.find("eXIf") + 4 + (ExifWithOrientation(6).size() - 6);
    // Flips bits in the first CRC byte, so the chunk data stays intact but its check fails.
    bytes[crc] = static_cast<char>(bytes[crc] ^ 0x5A);
    WriteFile(path, bytes);

    const FittedPicture fitted = LoadAtOwnSize(path, PictureFormat::Png);

    EXPECT_EQ(fitted.sourceWidth, 96);
    // Tolerance 0, because PNG is lossless and the stored colours must come back exactly.
    ExpectQuarters(fitted.image, StoredColours(kQuarterTurnRight), 0);
}

}  // namespace
}  // namespace orvessa
