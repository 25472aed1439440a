#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/picture/picturefit.h"

namespace orvessa {

// The decoder a picture file is read with; chosen from the file's extension, never from its
// contents.
enum class PictureFormat { Bitmap, Jpeg, Png, Gif };

// The decoder for an upper-cased extension with its dot (".JPG"), or none for any other.
std::optional<PictureFormat> PictureFormatForExtension(std::string_view upperCaseExtension);

// A decoded picture: rows top to bottom without padding, each pixel a 32-bit premultiplied
// ARGB value in native byte order (alpha in the top byte), which is the layout of Qt's
// Format_ARGB32_Premultiplied, so the picture control can paint it without a conversion.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A picture made ready for the picture control: `image` is already scaled to the placement's
// size (a side below 0, from a client area of negative size, counts as 0); the source size is
// the size of the picture in its file, as it stands upright when its orientation tag turned it.
struct FittedPicture {
    Picture image;
    int sourceWidth = 0;
    int sourceHeight = 0;
    Placement placement;
};

}  // namespace orvessa
