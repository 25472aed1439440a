/*
 * Scales 32-bit pictures in two separable passes with fixed-point weights. TapsFor gives each
 * target column or row the first and last source pixel it reads, with weights rounded to add up to
 * Taps::kUnitWeight: area shares when shrinking, linear ones otherwise. PictureResampler takes
 * source rows one at a time, each written into NextRow and then announced by RowWritten, and keeps
 * only down_.count of them in a ring. Once the last source row a target row needs has arrived, it
 * sums the held rows down each column and then across, and writes the finished target row.
 * ResamplePicture feeds a whole picture through it.
 */
#include "platform/picture/pictureresample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvessa {
namespace {

using Taps = PictureResampler::Taps;

// The high half of a 16 by 16 bit product: a fixed-point multiply by a weight below one.
std::uint16_t MultiplyHigh(std::uint32_t value, std::uint32_t weight) {
    // A value up to 0xFFFF times a 16-bit weight stays within 32 bits. For example, 255 << 8 =
    // 65280 with weight 32768 gives 32640.
    return static_cast<std::uint16_t>((value * weight) >> 16);
}

// A source pixel's share of one target pixel, before it is made fixed-point.
struct Share {
    int source;
    double weight;
};

// Shrinking: the target pixel covers [i * scale, (i + 1) * scale) of the source; each source
// pixel counts with the part of it that lies inside.
std::vector<Share> AreaShares(int target, double scale, int sourceSize) {
    // Slivers left by rounding (the last target ending a hair past the source) are no share.
    constexpr double kSliver = 1e-9;
    // With source 10 and target 4, scale is 2.5, and target 1 covers [2.5, 5). Source 2 gets 0.5 /
    // 2.5 = 0.2, and sources 3 and 4 get 0.4 each.
    const double begin = target * scale;
    const double end = begin + scale;
    std::vector<Share> shares;
    for (int source = static_cast<int>(begin); source < end && source < sourceSize; ++source) {
        const double inside = std::min<double>(end, source + 1) - std::max<double>(begin, source);
        if (inside > kSliver) {
            shares.push_back({source, inside / scale});
        }
    }
    return shares;
}

// Enlarging: linear between the two source pixel centres around the target pixel's centre.
std::vector<Share> LinearShares(int target, double scale, int sourceSize) {
    // With source 2 and target 4, scale is 0.5. Target 0 has centre -0.25, so below is -1 and
    // fraction 0.75; both taps clamp to pixel 0, with weights 0.25 and 0.75. Target 1 has centre
    // 0.25, giving pixel 0 at 0.75 and pixel 1 at 0.25.
    const double centre = (target + 0.5) * scale - 0.5;
    const double below = std::floor(centre);
    const double fraction = centre - below;
    const int left = std::clamp(static_cast<int>(below), 0, sourceSize - 1);
    const int right = std::clamp(static_cast<int>(below) + 1, 0, sourceSize - 1);
    return {{left, 1.0 - fraction}, {right, fraction}};
}

// Rounds the shares to fixed point so that they add up to exactly one.
void StoreWeights(const std::vector<Share>& shares, int first, std::uint16_t* weights) {
    // Whatever rounding left over, positive or negative, goes to the largest weight, so the sum is
    // exact and a flat colour stays flat.
    std::int32_t total = 0;
    int largest = 0;
    for (const Share& share : shares) {
        const int at = share.source - first;
        const auto weight =
            static_cast<std::int32_t>(std::lround(share.weight * Taps::kUnitWeight));
        // Added rather than assigned, because clamping at an edge gives two shares for the same
        // source pixel.
        weights[at] = static_cast<std::uint16_t>(weights[at] + weight);
        total += weight;
        if (weights[at] > weights[largest]) {
            largest = at;
        }
    }
    weights[largest] = static_cast<std::uint16_t>(
        weights[largest] + (static_cast<std::int32_t>(Taps::kUnitWeight) - total));
}

// The horizontal sums carry 64 times the channel: rounded back to a byte.
constexpr int kAcrossFractionBits = 6;

// The channels stay in memory order. A sum of 255 * 64 = 16320 becomes (16320 + 32) >> 6 = 255.
std::uint32_t PackChannels(const std::uint16_t* sums) {
    unsigned char bytes[4];
    for (int channel = 0; channel < 4; ++channel) {
        bytes[channel] = static_cast<unsigned char>(
            (sums[channel] + (1u << (kAcrossFractionBits - 1))) >> kAcrossFractionBits);
    }
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

}  // namespace

// Gives empty taps for a side of zero or less. Count is the widest span any target needs, and each
// target's weights take count slots, zero past its own last source: 10 to 4 gives spans 0..2,
// 2..4, 4..7 and 7..9, so count is 4.
Taps PictureResampler::TapsFor(int sourceSize, int targetSize) {
    Taps taps;
    if (targetSize <= 0 || sourceSize <= 0) {
        return taps;
    }
    const double scale = static_cast<double>(sourceSize) / targetSize;
    std::vector<std::vector<Share>> allShares(targetSize);
    for (int target = 0; target < targetSize; ++target) {
        // A scale of exactly 1 takes the linear path: fraction 0, with weights of one and zero.
        allShares[target] = scale > 1.0 ? AreaShares(target, scale, sourceSize)
                                        : LinearShares(target, scale, sourceSize);
        const auto [lowest, highest] =
            std::minmax_element(allShares[target].begin(), allShares[target].end(),
                                [](const Share& a, const Share& b) { return a.source < b.source; });
        taps.first.push_back(lowest->source);
        taps.last.push_back(highest->source);
        taps.count = std::max(taps.count, highest->source - lowest->source + 1);
    }
    taps.weights.assign(static_cast<std::size_t>(targetSize) * taps.count, 0);
    for (int target = 0; target < targetSize; ++target) {
        StoreWeights(allShares[target], taps.first[target],
                     &taps.weights[static_cast<std::size_t>(target) * taps.count]);
    }
    return taps;
}

PictureResampler::PictureResampler(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(std::max(sourceWidth, 0)),
      across_(TapsFor(sourceWidth, width)),
      down_(TapsFor(sourceHeight, height)) {
    // A ring of down_.count source rows, at least one, so NextRow has room even with no vertical
    // taps.
    heldRows_.resize(static_cast<std::size_t>(sourceWidth_) * std::max(down_.count, 1));
    tapRows_.resize(down_.count);
    // Room past the row's end for the taps that fall beyond it, whose weights are 0.
    columnSums_.resize((static_cast<std::size_t>(sourceWidth_) + across_.count) * 4);
    result_.width = std::max(width, 0);
    result_.height = std::max(height, 0);
    // With an empty target no row is ever produced; RowWritten only counts.
    if (result_.width == 0 || result_.height == 0) {
        return;
    }
    result_.pixels.resize(static_cast<std::size_t>(width) * height);

    // The layout for the SSE2 path of SumAcross. For each pair of targets and each tap, 8 values:
    // the even target's weight four times (one per channel), then the odd one's. Target 3, tap 1
    // and count 3 give (1 * 3 + 1) * 8 + 4 = 36.
    const std::size_t pairs = (static_cast<std::size_t>(width) + 1) / 2;
    pairedAcrossWeights_.assign(pairs * across_.count * 8, 0);
    for (int target = 0; target < width; ++target) {
        for (int tap = 0; tap < across_.count; ++tap) {
            const std::uint16_t weight =
                across_.weights[static_cast<std::size_t>(target) * across_.count + tap];
            const std::size_t at =
                (static_cast<std::size_t>(target / 2) * across_.count + tap) * 8 + target % 2 * 4;
            std::fill_n(&pairedAcrossWeights_[at], 4, weight);
        }
    }
}

std::uint32_t* PictureResampler::NextRow() {
    // Source row r goes to slot r % count: with count 3, row 3 reuses row 0's slot. A target row
    // is produced when its last row arrives and spans at most count rows, so its rows are still
    // held.
    const std::size_t slot = static_cast<std::size_t>(rowsWritten_ % std::max(down_.count, 1));
    return heldRows_.data() + slot * sourceWidth_;
}

void PictureResampler::RowWritten() {
    // Produces each target row whose last source row is the one just written, before the count
    // moves on. When enlarging 2 rows to 4, row 0 completes target 0 and row 1 completes targets
    // 1, 2 and 3.
    while (!result_.pixels.empty() && rowsProduced_ < result_.height &&
           down_.last[rowsProduced_] <= rowsWritten_) {
        ProduceRow(rowsProduced_++);
    }
    ++rowsWritten_;
}

void PictureResampler::ProduceRow(int targetRow) {
    // Down the columns first, at the source's width, then across at the target's: the
    // vertical pass is the cheap one, so it runs on the wider row.
    SumColumns(targetRow);
    SumAcross(result_.pixels.data() + static_cast<std::size_t>(targetRow) * result_.width);
}

void PictureResampler::SumColumns(int targetRow) {
    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth_) * 4;
    const std::uint16_t* weights =
        &down_.weights[static_cast<std::size_t>(targetRow) * down_.count];
    // Only this row's own span is summed, unlike SumAcross, which runs all count taps over
    // zero-padded weights.
    const int taps = down_.last[targetRow] - down_.first[targetRow] + 1;
    for (int tap = 0; tap < taps; ++tap) {
        const int row = down_.first[targetRow] + tap;
        tapRows_[tap] = reinterpret_cast<const unsigned char*>(
            heldRows_.data() + static_cast<std::size_t>(row % down_.count) * sourceWidth_);
    }

    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Sixteen bytes, four pixels, per step. Unpacking with zero below each byte gives byte << 8
    // per lane, and mulhi_epu16 keeps the high half as MultiplyHigh does, so both paths give the
    // same sums; the scalar loop finishes the rest.
    for (; i + 16 <= rowBytes; i += 16) {
        __m128i low = zero;
        __m128i high = zero;
        for (int tap = 0; tap < taps; ++tap) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(tapRows_[tap] + i));
            const __m128i weight = _mm_set1_epi16(static_cast<short>(weights[tap]));
            low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, bytes), weight));
            high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, bytes), weight));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&columnSums_[i]), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&columnSums_[i + 8]), high);
    }
#endif
    for (; i < rowBytes; ++i) {
        std::uint16_t sum = 0;
        for (int tap = 0; tap < taps; ++tap) {
            sum = static_cast<std::uint16_t>(
                sum +
                MultiplyHigh(static_cast<std::uint32_t>(tapRows_[tap][i]) << 8, weights[tap]));
        }
        columnSums_[i] = sum;
    }
}

// The SSE2 path does two targets per step: the left one's four channel sums in the low half and
// the right one's in the high half, matching pairedAcrossWeights_. Adding half and shifting rounds
// as PackChannels does, and the scalar loop takes an odd last column.
void PictureResampler::SumAcross(std::uint32_t* target) const {
    const int count = across_.count;
    int column = 0;
#if defined(__SSE2__)
    const __m128i half = _mm_set1_epi16(1 << (kAcrossFractionBits - 1));
    for (; column + 2 <= result_.width; column += 2) {
        const std::uint16_t* left =
            &columnSums_[static_cast<std::size_t>(across_.first[column]) * 4];
        const std::uint16_t* right =
            &columnSums_[static_cast<std::size_t>(across_.first[column + 1]) * 4];
        const std::uint16_t* weights =
            &pairedAcrossWeights_[static_cast<std::size_t>(column / 2) * count * 8];
        __m128i sums = _mm_setzero_si128();
        for (int tap = 0; tap < count; ++tap) {
            const __m128i pixels = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(left + tap * 4)),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(right + tap * 4)));
            const __m128i weight =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + tap * 8));
            sums = _mm_add_epi16(sums, _mm_mulhi_epu16(pixels, weight));
        }
        sums = _mm_srli_epi16(_mm_add_epi16(sums, half), kAcrossFractionBits);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target + column), _mm_packus_epi16(sums, sums));
    }
#endif
    for (; column < result_.width; ++column) {
        const std::uint16_t* pixels =
            &columnSums_[static_cast<std::size_t>(across_.first[column]) * 4];
        const std::uint16_t* weights = &across_.weights[static_cast<std::size_t>(column) * count];
        std::uint16_t sums[4] = {0, 0, 0, 0};
        for (int tap = 0; tap < count; ++tap) {
            for (int channel = 0; channel < 4; ++channel) {
                sums[channel] = static_cast<std::uint16_t>(
                    sums[channel] + MultiplyHigh(pixels[tap * 4 + channel], weights[tap]));
            }
        }
        target[column] = PackChannels(sums);
    }
}

// Target rows whose last source row never arrived are still zero.
Picture PictureResampler::Take() {
    return std::move(result_);
}

Picture ResamplePicture(Picture source, int width, int height) {
    // The same size returns the picture as it is, without going through the resampler.
    if (source.width == width && source.height == height) {
        return source;
    }
    PictureResampler resampler(source.width, source.height, width, height);
    // Rows have no padding, so row r starts at r * width, and they are fed in order as the ring
    // needs.
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(resampler.NextRow(),
                    source.pixels.data() + static_cast<std::size_t>(row) * source.width,
                    static_cast<std::size_t>(source.width) * 4);
        resampler.RowWritten();
    }
    return resampler.Take();
}

}  // namespace orvessa
