#pragma once

#include <cstdint>

#include "platform/picture/picture.h"

namespace orvessa {

// Takes a picture's rows top to bottom as a decoder writes them, in place: the decoder asks for
// the memory of the next row, writes the row's pixels there and says when it is done.
class PictureRowSink {
  public:
    virtual ~PictureRowSink() = default;

    // Memory for the next row: one 32-bit pixel for each pixel of the row.
    virtual std::uint32_t* NextRow() = 0;

    // The row given by the last NextRow() has been written.
    virtual void RowWritten() = 0;
};

// Keeps the rows as they are: the picture is decoded straight into its final memory.
class PictureRowWriter : public PictureRowSink {
  public:
    PictureRowWriter(int width, int height);

    std::uint32_t* NextRow() override;
    void RowWritten() override;

    // The picture once every row is written.
    Picture Take();

  private:
    Picture picture_;
    int rowsWritten_ = 0;
};

}  // namespace orvessa
