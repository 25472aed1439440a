#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/picture/picturerows.h"

namespace orvessa {

// Scales a picture to an exact size while its rows arrive, top to bottom, so that a decoder
// hands each row over while it is still in the cache and only the few rows that the current
// target row needs are ever held. Along each axis, shrinking averages the area that a target
// pixel covers (every source pixel contributes) and enlarging interpolates linearly between
// pixel centres. Works on premultiplied pixels, all four channels alike.
class PictureResampler : public PictureRowSink {
  public:
    PictureResampler(int sourceWidth, int sourceHeight, int width, int height);

    std::uint32_t* NextRow() override;
    void RowWritten() override;

    // The scaled picture once every source row is written. A size below 0 counts as 0, and a
    // picture with a side of 0 has no pixels.
    Picture Take();

    // The source pixels behind each target pixel along one axis: for target i, the source
    // pixels first[i] to first[i] + count - 1 with weights[i * count + k], fixed-point weights
    // that add up to kUnitWeight; a weight past last[i] is 0.
    struct Taps {
        static constexpr std::uint32_t kUnitWeight = 1u << 15;

        int count = 0;
        std::vector<int> first;
        std::vector<int> last;
        std::vector<std::uint16_t> weights;
    };
    static Taps TapsFor(int sourceSize, int targetSize);

  private:
    void ProduceRow(int targetRow);
    void SumColumns(int targetRow);
    void SumAcross(std::uint32_t* target) const;

    int sourceWidth_;
    Taps across_;
    Taps down_;
    // The horizontal weights of target pixels 2j and 2j + 1 side by side, each repeated for
    // the four channels: eight at a time for tap k of pair j from (j * count + k) * 8.
    std::vector<std::uint16_t> pairedAcrossWeights_;
    // The last source rows, as many as one target row needs, each in slot row % count.
    std::vector<std::uint32_t> heldRows_;
    // The held rows behind the target row being produced, in source order.
    std::vector<const unsigned char*> tapRows_;
    // One target row summed down the columns, at the source's width: 128 times the channel.
    std::vector<std::uint16_t> columnSums_;
    int rowsWritten_ = 0;
    int rowsProduced_ = 0;
    Picture result_;
};

// The picture at exactly width by height (sizes below 0 count as 0), filtered as
// PictureResampler does; unchanged when it already has that size.
Picture ResamplePicture(Picture source, int width, int height);

}  // namespace orvessa
