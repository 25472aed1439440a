#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvessa::testing {

// Samples for a JPEG file: rows top to bottom, `components` bytes per pixel (1 grey, 3 RGB,
// 4 CMYK).
struct JpegSamples {
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<std::uint8_t> bytes;
};

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
};

// Writes the samples as a JPEG file with libjpeg. A four-component picture is written the way
// Photoshop does (Adobe marker, inks stored inverted), so pass the inverted bytes. The APP1
// segments (Exif blocks, XMP packets) follow the JFIF header in their order.
void WriteJpeg(const std::string& path, const JpegSamples& samples, const JpegOptions& options,
               const std::vector<std::string>& app1Segments = {});

// One GIF frame covering the whole picture: a palette index per pixel, rows top to bottom.
struct GifFrame {
    std::vector<std::uint8_t> indices;
};

// The bytes of a GIF89a picture of width by height with the given palette (RGB triples, at
// most 256) and frames; with a transparent index, every frame marks that index transparent.
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<GifFrame>& frames, int transparentIndex = -1);

// One entry of a TIFF directory. A value of up to four bytes lies in the entry itself (a SHORT
// in its first two bytes); a longer one lies at `value`, an offset from the TIFF header.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

enum class TiffByteOrder { Intel, Motorola };

// An Exif block as a JPEG's APP1 segment holds it: "Exif\0\0", a TIFF header, the picture's
// directory and, when thumbnailEntries is not empty, the thumbnail's directory after it.
std::string MakeExif(const std::vector<TiffEntry>& pictureEntries,
                     const std::vector<TiffEntry>& thumbnailEntries = {},
                     TiffByteOrder order = TiffByteOrder::Intel);

// The PNG file's bytes with one more chunk, of the given type and data, right after its header
// chunk, its CRC computed.
std::string WithPngChunkAfterHeader(const std::string& png, const std::string& type,
                                    const std::string& data);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A folder under the system's temporary directory, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace orvessa::testing
