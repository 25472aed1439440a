#pragma once

#include <cstdint>
#include <string>

#include "platform/boarderror.h"
#include "platform/picture/picture.h"

namespace orvessa {

// The most pixels a picture may have where it is held whole: fitted, and decoded by Qt's
// readers; 100 megapixels, 400 MB as 32-bit pixels. A larger picture is refused before anything
// is allocated for it. A JPEG is not held at its decoded size: its rows go to the resampler as
// they are decoded, which keeps only the rows that one target row needs (at worst most rows of
// a picture decoded at an eighth of its size, at most 8188 by 8188 pixels).
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// The name of the decoder, as the error texts show it ("JPEG").
const char* PictureFormatName(PictureFormat format);

// The failure for the picture at path, with what went wrong.
BoardError PictureError(const std::string& path, const std::string& problem);

// The failure of the decoder for format, with the decoder's own text.
BoardError PictureDecodeError(const std::string& path, PictureFormat format,
                              const std::string& decoderText);

// Refuses a picture of more than kMaxPicturePixels; `what` says which size it is ("decoded").
void EnsureWithinPixelLimit(const std::string& path, std::int64_t width, std::int64_t height,
                            const char* what);

}  // namespace orvessa
