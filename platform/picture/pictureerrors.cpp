/*
 * Builds failure texts that all start with the quoted path, and refuses a picture over
 * kMaxPicturePixels by throwing one of them.
 */
#include "platform/picture/pictureerrors.h"

namespace orvessa {

const char* PictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bitmap:
            return "BMP";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Gif:
            return "GIF";
    }
    // Reached only for a value outside the named formats.
    return "picture";
}

BoardError PictureError(const std::string& path, const std::string& problem) {
    return BoardError("Picture \"" + path + "\" " + problem);
}

BoardError PictureDecodeError(const std::string& path, PictureFormat format,
                              const std::string& decoderText) {
    return PictureError(path, std::string("could not be decoded as ") + PictureFormatName(format) +
                                  ": " + decoderText);
}

void EnsureWithinPixelLimit(const std::string& path, std::int64_t width, std::int64_t height,
                            const char* what) {
    // A side of zero or less never throws. The product is taken in 64 bits, so int-sized sides
    // cannot overflow it: 10001 by 10000 gives 100,010,000, which is over the limit.
    if (width > 0 && height > 0 && width * height > kMaxPicturePixels) {
        throw PictureError(path, "is too large: " + std::string(what) + " it would be " +
                                     std::to_string(width) + " by " + std::to_string(height) +
                                     " pixels, more than the " + std::to_string(kMaxPicturePixels) +
                                     " pixels allowed");
    }
}

}  // namespace orvessa
