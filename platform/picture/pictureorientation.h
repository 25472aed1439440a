#pragma once

#include <cstddef>
#include <string>

#include "platform/picture/picture.h"

namespace orvessa {

// Where the stored picture's first row and first column lie when it stands upright, as an Exif
// orientation tag says it (the names and values are the tag's own). A camera stores the pixels
// as its sensor saw them and writes this tag instead of turning them.
enum class Orientation {
    TopLeft = 1,      // upright as stored
    TopRight = 2,     // mirrored left to right
    BottomRight = 3,  // upside down
    BottomLeft = 4,   // mirrored top to bottom
    LeftTop = 5,      // mirrored across the diagonal from the top left corner
    RightTop = 6,     // needs a quarter turn clockwise
    RightBottom = 7,  // mirrored across the other diagonal
    LeftBottom = 8,   // needs a quarter turn counter-clockwise
};

// Whether the upright picture's width is the stored picture's height.
bool SwapsSides(Orientation orientation);

// Whether the bytes start as an Exif block does in a JPEG's APP1 segment: "Exif\0\0", then the
// TIFF structure that holds the tags.
bool IsExifBlock(const unsigned char* data, std::size_t size);

// The orientation tag of an Exif block. A missing, damaged or out-of-range tag, or bytes that
// are no Exif block, mean TopLeft: the picture shows as stored.
Orientation OrientationInExif(const unsigned char* exif, std::size_t size);

// The orientation tag of the PNG file's eXIf chunk before its picture data, TopLeft without
// one. Never fails: a file that cannot be read this way is left to the decoder to report.
Orientation ReadPngOrientation(const std::string& path);

// The stored picture turned and mirrored so that it stands upright.
Picture TurnUpright(Picture stored, Orientation orientation);

}  // namespace orvessa
