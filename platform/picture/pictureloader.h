#pragma once

#include <string>

#include "platform/picture/picture.h"

namespace orvessa {

// Loads the picture at path with the decoder for format (the file's contents never choose it)
// and fits it to a client area of clientWidth by clientHeight by the picture control's rules
// (see FitPicture). The returned image is already scaled to the placement's size. A JPEG that
// will be shrunk is decoded at a reduced DCT scale first, so the cost follows the screen size
// rather than the photo's; the placement is still computed from the picture's full size.
//
// With autoRotate, a JPEG's Exif orientation tag or a PNG's eXIf chunk turns and mirrors the
// picture upright before anything else sees it: the fitting and the source size are the
// upright picture's. A missing, damaged or out-of-range tag leaves the picture as stored.
//
// Every failure throws BoardError with a text that names the file: a missing or unreadable
// file, data that does not decode with that decoder, a file that ends before its picture does,
// a picture too large to hold (see kMaxPicturePixels in pictureerrors.h), and a JPEG that
// needs more decoder memory than allowed. Only a picture that decoded completely is returned.
FittedPicture LoadFittedPicture(const std::string& path, PictureFormat format, int clientWidth,
                                int clientHeight, bool stretch, bool proportional, bool autoRotate);

}  // namespace orvessa
