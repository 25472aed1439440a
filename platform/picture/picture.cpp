/*
 * Maps a dotted, already upper-cased file extension to its picture format, answering nullopt for
 * anything else, including lower-case text or an extension without its leading dot.
 */
#include "platform/picture/picture.h"

namespace orvessa {

std::optional<PictureFormat> PictureFormatForExtension(std::string_view upperCaseExtension) {
    if (upperCaseExtension == ".BMP") {
        return PictureFormat::Bitmap;
    }
    if (upperCaseExtension == ".JPG" || upperCaseExtension == ".JPEG") {
        return PictureFormat::Jpeg;
    }
    if (upperCaseExtension == ".PNG") {
        return PictureFormat::Png;
    }
    if (upperCaseExtension == ".GIF") {
        return PictureFormat::Gif;
    }
    return std::nullopt;
}

}  // namespace orvessa
