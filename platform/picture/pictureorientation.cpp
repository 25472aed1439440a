#include "platform/picture/pictureorientation.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <libexif/exif-data.h>
#include <png.h>

namespace orvessa {
namespace {

// What starts an Exif block in a JPEG's APP1 segment; a PNG's eXIf chunk holds the rest only.
constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifDataReleaser {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng's structures for one file, released together.
struct PngReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng's message printing is replaced: a file it cannot read is only a file without a tag.
[[noreturn]] void LeavePng(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Reads the chunks before the picture data; false when libpng gives up on the file. Holds no
// objects that need destroying, since libpng leaves through the jump.
bool ReadChunksBeforePixels(png_structp png, png_infop info, std::FILE* file) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    // Only eXIf is wanted: every other ancillary chunk (profiles, compressed texts) is skipped.
    static constexpr png_byte kExifChunk[] = "eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kExifChunk, 1);
    png_read_info(png, info);
    return true;
}

// Where stored pixel (0, 0) lands in the upright picture, and how far one step right and one
// step down in the stored picture move in it.
struct Steps {
    std::ptrdiff_t origin;
    std::ptrdiff_t across;
    std::ptrdiff_t down;
};

Steps StepsFor(Orientation orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
    switch (orientation) {
        case Orientation::TopLeft:
            break;
        case Orientation::TopRight:
            return {width - 1, -1, width};
        case Orientation::BottomRight:
            return {(height - 1) * width + width - 1, -1, -width};
        case Orientation::BottomLeft:
            return {(height - 1) * width, 1, -width};
        case Orientation::LeftTop:
            return {0, height, 1};
        case Orientation::RightTop:
            return {height - 1, height, -1};
        case Orientation::RightBottom:
            return {(width - 1) * height + height - 1, -height, -1};
        case Orientation::LeftBottom:
            return {(width - 1) * height, -height, 1};
    }
    return {0, 1, width};
}

// A band of stored rows is read side by side, so that each column of the band is written as
// one run of neighbouring upright pixels (one cache line) rather than one pixel per row.
constexpr std::ptrdiff_t kBandRows = 16;

}  // namespace

bool SwapsSides(Orientation orientation) {
    return static_cast<int>(orientation) >= static_cast<int>(Orientation::LeftTop);
}

bool IsExifBlock(const unsigned char* data, std::size_t size) {
    return size >= sizeof kExifHeader && std::memcmp(data, kExifHeader, sizeof kExifHeader) == 0;
}

Orientation OrientationInExif(const unsigned char* exif, std::size_t size) {
    if (!IsExifBlock(exif, size) || size > std::numeric_limits<unsigned>::max()) {
        return Orientation::TopLeft;
    }
    const std::unique_ptr<ExifData, ExifDataReleaser> data(exif_data_new());
    if (!data) {
        return Orientation::TopLeft;
    }
    // The entries as the file has them: libexif's fixing would add or rewrite some.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), exif, static_cast<unsigned>(size));

    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 ||
        entry->data == nullptr || entry->size < 2) {
        return Orientation::TopLeft;
    }
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    if (value < static_cast<int>(Orientation::TopLeft) ||
        value > static_cast<int>(Orientation::LeftBottom)) {
        return Orientation::TopLeft;
    }
    return static_cast<Orientation>(value);
}

Orientation ReadPngOrientation(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Orientation::TopLeft;
    }
    PngReadStructs structs;
    structs.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeavePng, IgnorePngWarning);
    if (structs.png == nullptr) {
        return Orientation::TopLeft;
    }
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr || !ReadChunksBeforePixels(structs.png, structs.info, file.get())) {
        return Orientation::TopLeft;
    }
    png_uint_32 size = 0;
    png_bytep tiff = nullptr;
    if (png_get_eXIf_1(structs.png, structs.info, &size, &tiff) == 0 || tiff == nullptr) {
        return Orientation::TopLeft;
    }
    std::vector<unsigned char> exif(std::begin(kExifHeader), std::end(kExifHeader));
    exif.insert(exif.end(), tiff, tiff + size);
    return OrientationInExif(exif.data(), exif.size());
}

Picture TurnUpright(Picture stored, Orientation orientation) {
    if (orientation == Orientation::TopLeft) {
        return stored;
    }
    const std::ptrdiff_t width = stored.width;
    const std::ptrdiff_t height = stored.height;
    Picture upright;
    upright.width = SwapsSides(orientation) ? stored.height : stored.width;
    upright.height = SwapsSides(orientation) ? stored.width : stored.height;
    upright.pixels.resize(stored.pixels.size());
    if (stored.pixels.empty()) {
        return upright;
    }

    const Steps steps = StepsFor(orientation, width, height);
    const std::uint32_t* source = stored.pixels.data();
    std::uint32_t* target = upright.pixels.data();
    if (!SwapsSides(orientation)) {
        for (std::ptrdiff_t y = 0; y < height; ++y) {
            std::ptrdiff_t at = steps.origin + y * steps.down;
            for (std::ptrdiff_t x = 0; x < width; ++x, at += steps.across) {
                target[at] = *source++;
            }
        }
        return upright;
    }
    for (std::ptrdiff_t band = 0; band < height; band += kBandRows) {
        const std::ptrdiff_t rows = std::min(kBandRows, height - band);
        const std::uint32_t* bandStart = source + band * width;
        for (std::ptrdiff_t x = 0; x < width; ++x) {
            std::ptrdiff_t at = steps.origin + x * steps.across + band * steps.down;
            for (std::ptrdiff_t row = 0; row < rows; ++row, at += steps.down) {
                target[at] = bandStart[row * width + x];
            }
        }
    }
    return upright;
}

}  // namespace orvessa
