/*
 * Decodes rows straight into a full-size picture: the buffer is sized width times height up front,
 * NextRow points at the start of row rowsWritten_, and Take moves the picture out.
 */
#include "platform/picture/picturerows.h"

#include <utility>

namespace orvessa {

PictureRowWriter::PictureRowWriter(int width, int height) {
    picture_.width = width;
    picture_.height = height;
    picture_.pixels.resize(static_cast<std::size_t>(width) * height);
}

std::uint32_t* PictureRowWriter::NextRow() {
    return picture_.pixels.data() + static_cast<std::size_t>(rowsWritten_) * picture_.width;
}

void PictureRowWriter::RowWritten() {
    ++rowsWritten_;
}

Picture PictureRowWriter::Take() {
    return std::move(picture_);
}

}  // namespace orvessa
