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
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    constexpr int kLiteralsPerClear = 254;
    std::string packed;
    unsigned bits = 0;
    int bitCount = 0;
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

}  // namespace

void WriteJpeg(const std::string& path, const JpegSamples& samples, const JpegOptions& options) {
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
    info.in_color_space = ColourSpaceFor(samples.components);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(samples.width) * samples.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples.bytes[info.next_scanline * rowBytes]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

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
