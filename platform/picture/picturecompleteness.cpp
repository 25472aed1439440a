/*
 * Checks whether a BMP or GIF file's own structure asks for more bytes than the file holds now.
 * Each check builds a ByteWalker, which rewinds the file and tracks an offset against the size
 * fstat reported at that moment. The BMP check reads the header's sizes and compares where the
 * pixel data would end with that size. The GIF check walks the blocks up to the end of the first
 * image's data. A structure that is not recognised gives false so that its decoder reports it, and
 * JPEG and PNG files are not judged at all.
 */
#include "platform/picture/picturecompleteness.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace orvessa {
namespace {

// Reads the file from its start, counting the bytes, against the size the file has now.
class ByteWalker {
  public:
    // When fstat fails, size_ stays 0, so any Skip forward fails and any BMP whose pixels end past
    // offset 0 counts as ending early. The rewind is needed because the caller may leave the
    // position anywhere.
    explicit ByteWalker(std::FILE* file) : file_(file) {
        struct stat status {};
        if (fstat(fileno(file), &status) == 0) {
            size_ = status.st_size;
        }
        std::rewind(file);
    }

    // False when the file ends first.
    bool Read(void* bytes, std::size_t count) {
        // The offset grows by the bytes actually read, even on a short read.
        const std::size_t got = std::fread(bytes, 1, count, file_);
        offset_ += static_cast<long long>(got);
        return got == count;
    }

    // The offset moves first, and a target past the size seen at construction is refused without
    // seeking. Skipping exactly to the end succeeds, and the next Read then fails.
    bool Skip(long long count) {
        offset_ += count;
        return offset_ <= size_ && std::fseek(file_, static_cast<long>(offset_), SEEK_SET) == 0;
    }

    long long size() const { return size_; }

  private:
    std::FILE* file_;
    long long size_ = 0;
    long long offset_ = 0;
};

// Low byte first: {0x34, 0x12} gives 0x1234.
std::uint32_t LittleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return LittleEndian16(bytes) | LittleEndian16(bytes + 2) << 16;
}

// The first 18 bytes are the 14-byte file header and the info header's size field. A file shorter
// than that, or one without "BM", is not judged.
bool BitmapEndsEarly(std::FILE* file) {
    ByteWalker walker(file);
    std::array<unsigned char, 38> header{};
    if (!walker.Read(header.data(), 18) || header[0] != 'B' || header[1] != 'M') {
        return false;
    }
    const long long pixelsOffset = LittleEndian32(&header[10]);
    const std::uint32_t infoSize = LittleEndian32(&header[14]);

    long long width = 0;
    long long height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    long long compressedSize = 0;
    // The 12-byte core header has 16-bit width and height, with the bit depth after the 16-bit
    // planes field.
    if (infoSize == 12) {
        if (!walker.Read(&header[18], 8)) {
            return true;
        }
        width = LittleEndian16(&header[18]);
        height = LittleEndian16(&header[20]);
        bitsPerPixel = LittleEndian16(&header[24]);
    } else if (infoSize >= 40) {
        if (!walker.Read(&header[18], 20)) {
            return true;
        }
        width = static_cast<std::int32_t>(LittleEndian32(&header[18]));
        height = static_cast<std::int32_t>(LittleEndian32(&header[22]));
        bitsPerPixel = LittleEndian16(&header[28]);
        compression = LittleEndian32(&header[30]);
        compressedSize = LittleEndian32(&header[34]);
    } else {
        return false;
    }

    constexpr std::uint32_t kUncompressed = 0;
    constexpr std::uint32_t kRunLength8 = 1;
    constexpr std::uint32_t kRunLength4 = 2;
    constexpr std::uint32_t kBitFields = 3;
    constexpr std::uint32_t kAlphaBitFields = 6;
    long long pixelBytes = 0;
    if (compression == kUncompressed || compression == kBitFields ||
        compression == kAlphaBitFields) {
        if (width <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32) {
            return false;
        }
        // The header's sizes are whatever the file says; a byte count too large to work out is
        // larger than any file can be.
        long long rowBits = 0;
        // Rows are padded to 4 bytes: width 3 at 24 bits gives 72 bits, (72 + 31) / 32 * 4 = 12
        // bytes, and a height of -10 makes that 120 bytes.
        if (__builtin_mul_overflow(width, static_cast<long long>(bitsPerPixel), &rowBits) ||
            __builtin_mul_overflow((rowBits + 31) / 32 * 4, height < 0 ? -height : height,
                                   &pixelBytes)) {
            return true;
        }
    } else if (compression == kRunLength8 || compression == kRunLength4) {
        // Run-length data has no fixed size, so the header's own byte count is trusted; a count of
        // 0 ends the pixels at their offset.
        pixelBytes = compressedSize;
    } else {
        return false;
    }
    // True when the end overflows or lies beyond the file's size.
    long long pixelsEnd = 0;
    return __builtin_add_overflow(pixelsOffset, pixelBytes, &pixelsEnd) ||
           pixelsEnd > walker.size();
}

// Skips a chain of GIF data sub-blocks up to its empty terminator; false when the file ends.
bool SkipSubBlocks(ByteWalker& walker) {
    for (;;) {
        unsigned char length = 0;
        if (!walker.Read(&length, 1)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (!walker.Skip(length)) {
            return false;
        }
    }
}

// Bit 7 flags a table, and the low three bits n give 2^(n+1) entries of 3 bytes: 0x87 gives 3 << 8
// = 768 bytes.
long long GifColourTableBytes(unsigned char packedFields) {
    const bool present = (packedFields & 0x80) != 0;
    return present ? 3LL << ((packedFields & 0x07) + 1) : 0;
}

// Reads the 13-byte header and logical screen descriptor, whose packed fields are at byte 10. It
// then skips extensions, one label and its sub-blocks each, until the first image.
bool GifEndsEarly(std::FILE* file) {
    constexpr unsigned char kExtension = 0x21;
    constexpr unsigned char kImage = 0x2C;

    ByteWalker walker(file);
    std::array<unsigned char, 13> screen{};
    if (!walker.Read(screen.data(), screen.size()) ||
        (std::memcmp(screen.data(), "GIF87a", 6) != 0 &&
         std::memcmp(screen.data(), "GIF89a", 6) != 0)) {
        return false;
    }
    // True when the global colour table runs past the end of the file.
    if (!walker.Skip(GifColourTableBytes(screen[10]))) {
        return true;
    }
    for (;;) {
        unsigned char introducer = 0;
        if (!walker.Read(&introducer, 1)) {
            return true;
        }
        if (introducer == kExtension) {
            unsigned char label = 0;
            if (!walker.Read(&label, 1) || !SkipSubBlocks(walker)) {
                return true;
            }
        } else if (introducer == kImage) {
            std::array<unsigned char, 9> descriptor{};
            unsigned char codeSize = 0;
            // Only the first image is checked: its 9-byte descriptor, its local table, its
            // code-size byte and then its data sub-blocks.
            return !walker.Read(descriptor.data(), descriptor.size()) ||
                   !walker.Skip(GifColourTableBytes(descriptor[8])) || !walker.Read(&codeSize, 1) ||
                   !SkipSubBlocks(walker);
        } else {
            // The trailer or an unknown introducer before any image is left to the decoder.
            return false;
        }
    }
}

}  // namespace

bool EndsBeforeItsPictureData(std::FILE* file, PictureFormat format) {
    switch (format) {
        case PictureFormat::Bitmap:
            return BitmapEndsEarly(file);
        case PictureFormat::Gif:
            return GifEndsEarly(file);
        case PictureFormat::Jpeg:
        case PictureFormat::Png:
            return false;
    }
    return false;
}

}  // namespace orvessa
