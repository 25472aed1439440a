/*
 * Builds test inputs for the picture decoders: JPEG files through libjpeg, and GIF, EXIF and PNG
 * bytes assembled by hand. GIF frames are stored as literal LZW codes. EXIF holds one or two TIFF
 * directories with every value inline. PNG gets an extra chunk spliced into an existing file. File
 * helpers and TemporaryFolder give tests a private place to write.
 */
#include "tests/unit/picture/picturefixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace orvessa::testing {
namespace {

J_COLOR_SPACE ColourSpaceFor(int components) {
    switch (components) {
        case 1:
            return JCS_GRAYSCALE;
        case 4:
            return JCS_CMYK;
        default:
            return JCS_RGB;
    }
}

// GIF image data without compression: 9-bit codes, each a literal palette index, with a clear
// code often enough that the decoder's code size never grows.
std::string LiteralLzwData(const std::vector<std::uint8_t>& indices) {
    // With 8-bit indices the clear code is 256 and the end code is 257. After a clear the next
    // free code is 258, and each literal after the first adds an entry, so 254 literals stop at
    // 511, below the 512 that would widen codes to 10 bits.
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    constexpr int kLiteralsPerClear = 254;
    std::string packed;
    unsigned bits = 0;
    int bitCount = 0;
    // Codes are packed least significant bit first. Fewer than 8 bits stay pending between calls,
    // so the shifted code needs at most 16 bits.
    auto emit = [&](unsigned code) {
        bits |= code << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            packed.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kLiteralsPerClear == 0) {
            emit(kClear);
        }
        emit(indices[i]);
    }
    emit(kEnd);
    if (bitCount > 0) {
        packed.push_back(static_cast<char>(bits & 0xFF));
    }

    // The data starts with the minimum code size 8, then sub-blocks of at most 255 bytes, each
    // behind a length byte, closed by an empty block.
    std::string blocks(1, '\x08');
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string chunk = packed.substr(at, 255);
        blocks.push_back(static_cast<char>(chunk.size()));
        blocks += chunk;
    }
    blocks.push_back('\0');
    return blocks;
}

void AppendLittleEndian16(std::string& bytes, int value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void AppendBigEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Writes the low byteCount bytes of value, least significant first for Intel order and most
// significant first otherwise, so 42 in two bytes is 2A 00 or 00 2A.
void AppendTiff(std::string& bytes, std::uint32_t value, int byteCount, TiffByteOrder order) {
    for (int i = 0; i < byteCount; ++i) {
        const int shift = order == TiffByteOrder::Intel ? 8 * i : 8 * (byteCount - 1 - i);
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

constexpr std::uint16_t kTiffShort = 3;
constexpr std::uint32_t kTiffHeaderSize = 8;
constexpr std::uint32_t kTiffEntrySize = 12;

// A directory is a 2-byte count, 12 bytes per entry and a 4-byte next offset, so three entries
// take 2 + 36 + 4 = 42 bytes.
std::uint32_t DirectorySize(const std::vector<TiffEntry>& entries) {
    return 2 + kTiffEntrySize * static_cast<std::uint32_t>(entries.size()) + 4;
}

void AppendDirectory(std::string& tiff, const std::vector<TiffEntry>& entries,
                     std::uint32_t nextDirectory, TiffByteOrder order) {
    AppendTiff(tiff, static_cast<std::uint32_t>(entries.size()), 2, order);
    for (const TiffEntry& entry : entries) {
        AppendTiff(tiff, entry.tag, 2, order);
        AppendTiff(tiff, entry.type, 2, order);
        AppendTiff(tiff, entry.count, 4, order);
        // A single SHORT goes in the first two bytes of the four-byte value field, padded with
        // zeros. Writing it as four bytes would put it in the wrong half in big-endian order.
        if (entry.type == kTiffShort && entry.count == 1) {
            AppendTiff(tiff, entry.value, 2, order);
            tiff.append(2, '\0');
        } else {
            AppendTiff(tiff, entry.value, 4, order);
        }
    }
    AppendTiff(tiff, nextDirectory, 4, order);
}

// The CRC-32 that closes a PNG chunk, over its type and data.
std::uint32_t PngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

}  // namespace

void WriteJpeg(const std::string& path, const JpegSamples& samples, const JpegOptions& options,
               const std::vector<std::string>& app1Segments) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(samples.width);
    info.image_height = static_cast<JDIMENSION>(samples.height);
    info.input_components = samples.components;
    // The colour space is set before jpeg_set_defaults, which reads it to choose its defaults.
    info.in_color_space = ColourSpaceFor(samples.components);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts markers only after jpeg_start_compress and before the first scanline, so the
    // APP1 segments are written here.
    for (const std::string& segment : app1Segments) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(segment.data()),
                          static_cast<unsigned>(segment.size()));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(samples.width) * samples.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples.bytes[info.next_scanline * rowBytes]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Every frame covers the whole canvas at 0,0, with no palette of its own and a delay of 10
// hundredths of a second. Palette entries beyond paletteRgb are black.
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<GifFrame>& frames, int transparentIndex) {
    std::string bytes = "GIF89a";
    AppendLittleEndian16(bytes, width);
    AppendLittleEndian16(bytes, height);
    bytes += "\xF7";  // a global palette of 256 entries
    bytes.append(2, '\0');
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t rgb = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[i] : 0;
        bytes.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        bytes.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(rgb & 0xFF));
    }
    if (frames.size() > 1) {
        bytes += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    for (const GifFrame& frame : frames) {
        // The same transparentIndex applies to every frame; a negative value clears the
        // transparency flag and writes index 0.
        const bool transparent = transparentIndex >= 0;
        bytes += "\x21\xF9\x04";
        bytes.push_back(transparent ? '\x01' : '\x00');
        AppendLittleEndian16(bytes, 10);
        bytes.push_back(static_cast<char>(transparent ? transparentIndex : 0));
        bytes.push_back('\0');

        bytes += "\x2C";
        AppendLittleEndian16(bytes, 0);
        AppendLittleEndian16(bytes, 0);
        AppendLittleEndian16(bytes, width);
        AppendLittleEndian16(bytes, height);
        bytes.push_back('\0');
        bytes += LiteralLzwData(frame.indices);
    }
    bytes += "\x3B";
    return bytes;
}

std::string MakeExif(const std::vector<TiffEntry>& pictureEntries,
                     const std::vector<TiffEntry>& thumbnailEntries, TiffByteOrder order) {
    std::string tiff = order == TiffByteOrder::Intel ? "II" : "MM";
    AppendTiff(tiff, 42, 2, order);
    AppendTiff(tiff, kTiffHeaderSize, 4, order);
    // The first directory's next offset points just past itself. With two picture entries the
    // thumbnail directory starts at 8 + 2 + 24 + 4 = 38, and 0 means there is no thumbnail.
    const std::uint32_t thumbnailDirectory =
        thumbnailEntries.empty() ? 0 : kTiffHeaderSize + DirectorySize(pictureEntries);
    AppendDirectory(tiff, pictureEntries, thumbnailDirectory, order);
    if (!thumbnailEntries.empty()) {
        AppendDirectory(tiff, thumbnailEntries, 0, order);
    }
    return std::string("Exif\0\0", 6) + tiff;
}

std::string WithPngChunkAfterHeader(const std::string& png, const std::string& type,
                                    const std::string& data) {
    // The signature, then the header chunk: length, type, 13 bytes of data, CRC.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    std::string chunk;
    // The length counts only the data, while the CRC covers the type and data but not the length.
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type + data;
    AppendBigEndian32(chunk, PngCrc(type + data));
    // The new chunk goes right after the header chunk, so png must be at least 33 bytes with its
    // header first.
    return png.substr(0, kHeaderEnd) + chunk + png.substr(kHeaderEnd);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvessa-picture-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the directory, which is why the pattern is
    // a writable string.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvessa::testing
