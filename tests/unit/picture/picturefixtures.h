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
// Photoshop does (Adobe marker, inks stored inverted), so pass the inverted bytes.
void WriteJpeg(const std::string& path, const JpegSamples& samples, const JpegOptions& options);

// One GIF frame covering the whole picture: a palette index per pixel, rows top to bottom.
struct GifFrame {
    std::vector<std::uint8_t> indices;
};

// The bytes of a GIF89a picture of width by height with the given palette (RGB triples, at
// most 256) and frames; with a transparent index, every frame marks that index transparent.
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<GifFrame>& frames, int transparentIndex = -1);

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
