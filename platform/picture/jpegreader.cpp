#include "platform/picture/jpegreader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// jpeglib.h first: it sets the options that decide which of jerror.h's codes exist.
#include <jpeglib.h>

#include <jerror.h>

#include "platform/picture/pictureerrors.h"

namespace orvessa {
namespace {

// The largest segment a JPEG can hold: an Exif block is kept whole.
constexpr unsigned kMaxSegmentBytes = 0xFFFF;

// libjpeg's own working memory (progressive pictures keep every coefficient of the full-size
// picture) is capped too; past it libjpeg stops with an error instead of allocating more.
constexpr long kMaxDecoderMemory = 1L << 30;

// Decoding straight into the layout of premultiplied 32-bit ARGB: opaque, alpha byte 0xFF.
constexpr J_COLOR_SPACE kNativeArgb =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg's error manager, with the jump back out of the library and the message text.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveWithError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings after which libjpeg would go on with invented pixels (grey for missing data):
// such a picture did not decode completely, so it is a failure.
bool MeansLostPixels(int messageCode) {
    switch (messageCode) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_NOT_SEQUENTIAL:
            return true;
        default:
            return false;
    }
}

// Replaces libjpeg's printing of messages: harmless warnings (stray bytes between markers, an
// unknown JFIF revision) are ignored, the rest fail the decode.
void HandleMessage(j_common_ptr info, int level) {
    if (level < 0 && MeansLostPixels(info->err->msg_code)) {
        LeaveWithError(info);
    }
}

std::uint8_t MultiplyBytes(unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// libjpeg has no CMYK to RGB conversion. Files with an Adobe marker (Photoshop's) store the
// inks inverted, so there the byte is already the amount of light left.
void ConvertCmykToArgb(std::uint32_t* row, std::size_t width, bool inverted) {
    for (std::uint32_t* pixel = row; pixel != row + width; ++pixel) {
        unsigned char bytes[4];
        std::memcpy(bytes, pixel, sizeof bytes);
        unsigned light[4];
        for (int i = 0; i < 4; ++i) {
            light[i] = inverted ? bytes[i] : 255u - bytes[i];
        }
        const std::uint32_t red = MultiplyBytes(light[0], light[3]);
        const std::uint32_t green = MultiplyBytes(light[1], light[3]);
        const std::uint32_t blue = MultiplyBytes(light[2], light[3]);
        *pixel = 0xFF000000u | red << 16 | green << 8 | blue;
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

struct JpegReader::Decoder {
    std::string path;
    std::unique_ptr<std::FILE, FileCloser> file;
    ErrorManager errors{};
    jpeg_decompress_struct info{};

    explicit Decoder(const std::string& filePath) : path(filePath) {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = LeaveWithError;
        errors.base.emit_message = HandleMessage;
        jpeg_create_decompress(&info);
    }
    ~Decoder() { jpeg_destroy_decompress(&info); }

    // Runs calls into libjpeg; an error inside them comes back here through the jump and
    // leaves as a BoardError. While inside libjpeg, the calls must hold no objects that need
    // destroying, since the jump skips their destructors.
    template <typename Calls>
    void Guarded(const Calls& calls) {
        if (setjmp(errors.jump) != 0) {
            if (errors.base.msg_code == JERR_NO_BACKING_STORE) {
                throw PictureError(path, "is too large: decoding it needs more than " +
                                             std::to_string(kMaxDecoderMemory >> 20) +
                                             " MB of memory");
            }
            throw PictureDecodeError(path, PictureFormat::Jpeg, errors.message);
        }
        calls();
    }

    bool IsCmyk() const {
        return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    }

    void ChooseScale(int coverWidth, int coverHeight) {
        info.scale_denom = 8;
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
            info.scale_num = eighths;
            jpeg_calc_output_dimensions(&info);
            if (static_cast<long long>(info.output_width) >= coverWidth &&
                static_cast<long long>(info.output_height) >= coverHeight) {
                return;
            }
        }
    }

    // One row per call: the row is still in the cache when the sink takes it.
    void DecodeInto(PictureRowSink& sink) {
        const bool cmyk = IsCmyk();
        const bool inverted = info.saw_Adobe_marker != 0;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            std::uint32_t* row = sink.NextRow();
            JSAMPROW samples = reinterpret_cast<JSAMPROW>(row);
            jpeg_read_scanlines(&info, &samples, 1);
            if (cmyk) {
                ConvertCmykToArgb(row, info.output_width, inverted);
            }
            sink.RowWritten();
        }
        jpeg_finish_decompress(&info);
    }
};

JpegReader::JpegReader(const std::string& path) : decoder_(std::make_unique<Decoder>(path)) {
    decoder_->file.reset(std::fopen(path.c_str(), "rb"));
    if (!decoder_->file) {
        throw OSError("Picture \"" + path + "\" could not be opened", errno);
    }
    decoder_->info.mem->max_memory_to_use = kMaxDecoderMemory;
    Decoder& decoder = *decoder_;
    decoder.Guarded([&decoder] {
        jpeg_stdio_src(&decoder.info, decoder.file.get());
        // The Exif block lives in an APP1 segment, which libjpeg would otherwise skip.
        jpeg_save_markers(&decoder.info, JPEG_APP0 + 1, kMaxSegmentBytes);
        jpeg_read_header(&decoder.info, TRUE);
        decoder.info.out_color_space = decoder.IsCmyk() ? JCS_CMYK : kNativeArgb;
    });
}

JpegReader::~JpegReader() = default;

int JpegReader::width() const {
    return static_cast<int>(decoder_->info.image_width);
}

int JpegReader::height() const {
    return static_cast<int>(decoder_->info.image_height);
}

Orientation JpegReader::orientation() const {
    // APP1 also carries other blocks (XMP); the first Exif block is the one cameras write.
    for (jpeg_saved_marker_ptr marker = decoder_->info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (IsExifBlock(marker->data, marker->data_length)) {
            return OrientationInExif(marker->data, marker->data_length);
        }
    }
    return Orientation::TopLeft;
}

JpegReader::Size JpegReader::ScaleToCover(int coverWidth, int coverHeight) {
    Decoder& decoder = *decoder_;
    decoder.Guarded([&] { decoder.ChooseScale(coverWidth, coverHeight); });
    return {static_cast<int>(decoder.info.output_width),
            static_cast<int>(decoder.info.output_height)};
}

void JpegReader::ReadRows(PictureRowSink& sink) {
    Decoder& decoder = *decoder_;
    decoder.Guarded([&] { decoder.DecodeInto(sink); });
}

}  // namespace orvessa
