#pragma once

#include <memory>
#include <string>

#include "platform/picture/pictureorientation.h"
#include "platform/picture/picturerows.h"

namespace orvessa {

// One JPEG file read with libjpeg. The header is read when the reader is made, so the picture's
// size is known before its pixels are decoded, and the pixels can then be decoded at a reduced
// DCT scale: a 24-megapixel photo shrunk to a screen costs a fraction of a full decode.
class JpegReader {
  public:
    // Opens the file and reads its header; throws BoardError when either fails.
    explicit JpegReader(const std::string& path);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The picture's full size, as stored.
    int width() const;
    int height() const;

    // The orientation tag of the file's Exif block (TopLeft without one). Call before ReadRows.
    Orientation orientation() const;

    // Chooses the smallest DCT scale whose output is still at least coverWidth by
    // coverHeight, or full size when no reduced scale covers it, and answers the size the
    // pixels will be decoded at.
    struct Size {
        int width;
        int height;
    };
    Size ScaleToCover(int coverWidth, int coverHeight);

    // Decodes every row into the sink, as 32-bit premultiplied ARGB, at the scale that
    // ScaleToCover chose (full size without it). Throws BoardError when the picture does not
    // decode completely, possibly after some rows went to the sink. Call once.
    void ReadRows(PictureRowSink& sink);

  private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace orvessa
