/*
 * Checks PictureResampler's taps and ResamplePicture: area averaging when shrinking and linear
 * interpolation between pixel centres when enlarging, with integer weights per target pixel that
 * add up to kUnit. Exact tap tables are compared for small sizes, and weight sums and source
 * ranges for awkward ones. Whole pictures are tested with solid colours, a checkerboard, a
 * floating-point reference on noise, and same, zero and negative sizes.
 */
#include "platform/picture/pictureresample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace orvessa {
namespace {

// Fixed-point one; the weights expected below, such as 21845 + 10923, add up to 32768.
constexpr std::uint32_t kUnit = PictureResampler::Taps::kUnitWeight;

Picture Filled(int width, int height, std::uint32_t pixel) {
    return {width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
}

int Channel(std::uint32_t pixel, int channel) {
    return static_cast<int>((pixel >> (8 * channel)) & 0xFF);
}

std::uint32_t Grey(int level) {
    const auto byte = static_cast<std::uint32_t>(level);
    return 0xFF000000u | byte << 16 | byte << 8 | byte;
}

struct TapCase {
    int source;
    int target;
    std::vector<int> first;
    std::vector<std::vector<std::uint32_t>> weights;
};

TEST(ResampleTapsTest, AreaWhenShrinkingAndLinearWhenEnlarging) {
    // For 3 to 2, target 0 spans source [0, 1.5): it takes 1/1.5 of source 0 and 0.5/1.5 of source
    // 1. That is 21845.3 and 10922.7 of 32768, rounded so that the pair still sums to 32768.
    const TapCase cases[] = {
        {4, 2, {0, 2}, {{kUnit / 2, kUnit / 2}, {kUnit / 2, kUnit / 2}}},
        // Each target covers one and a half source pixels.
        {3, 2, {0, 1}, {{21845, 10923}, {10923, 21845}}},
        // Centres at -0.25, 0.25, 0.75 and 1.25 source pixels; the ends are held.
        {2, 4, {0, 0, 0, 1}, {{kUnit, 0}, {24576, 8192}, {8192, 24576}, {kUnit, 0}}},
        {5, 5, {0, 1, 2, 3, 4}, {{kUnit}, {kUnit}, {kUnit}, {kUnit}, {kUnit}}},
    };
    for (const TapCase& tapCase : cases) {
        const PictureResampler::Taps taps =
            PictureResampler::TapsFor(tapCase.source, tapCase.target);
        EXPECT_EQ(taps.first, tapCase.first) << tapCase.source << " to " << tapCase.target;
        for (int target = 0; target < tapCase.target; ++target) {
            // Weights are stored flat, count per target, with target t's tap k at t * count + k;
            // taps past a listed row must be zero.
            for (int tap = 0; tap < taps.count; ++tap) {
                const std::uint32_t expected =
                    tap < static_cast<int>(tapCase.weights[target].size())
                        ? tapCase.weights[target][tap]
                        : 0;
                EXPECT_EQ(taps.weights[target * taps.count + tap], expected)
                    << tapCase.source << " to " << tapCase.target << ", target " << target
                    << ", tap " << tap;
            }
        }
    }
}

TEST(ResampleTapsTest, WeightsOfEveryTargetAddUpToOneAndStayInsideTheSource) {
    // Covers heavy shrinking (6000 to 7), enlarging a single pixel (1 to 1920) and near-identity
    // (1081 to 1080).
    const std::pair<int, int> sizes[] = {{2250, 1620}, {1500, 1080}, {6000, 7},   {1, 1920},
                                         {7, 3},       {3, 7},       {1081, 1080}};
    for (const auto& [source, target] : sizes) {
        const PictureResampler::Taps taps = PictureResampler::TapsFor(source, target);
        for (int i = 0; i < target; ++i) {
            std::uint32_t total = 0;
            for (int tap = 0; tap < taps.count; ++tap) {
                total += taps.weights[i * taps.count + tap];
            }
            // Exact equality: rounding may move weight between taps but must not lose or add any.
            EXPECT_EQ(total, kUnit) << source << " to " << target << ", target " << i;
            EXPECT_GE(taps.first[i], 0);
            EXPECT_LE(taps.first[i], taps.last[i]);
            EXPECT_LT(taps.last[i], source);
        }
    }
}

// A solid colour stays exactly that colour whatever the sizes, premultiplied alpha included.
TEST(ResamplePictureTest, SolidColourStaysExact) {
    const std::pair<int, int> sizes[][2] = {
        {{7, 5}, {3, 2}},   {{3, 2}, {7, 5}},    {{2250, 1500}, {1620, 1080}},
        {{1, 1}, {33, 17}}, {{100, 3}, {9, 40}},
    };
    // Half alpha with premultiplied channels, white at the top of every byte, and all zero.
    for (const std::uint32_t colour : {0xFFC83214u, 0x80402010u, 0xFFFFFFFFu, 0x00000000u}) {
        for (const auto& [from, to] : sizes) {
            const Picture scaled =
                ResamplePicture(Filled(from.first, from.second, colour), to.first, to.second);
            ASSERT_EQ(scaled.width, to.first);
            ASSERT_EQ(scaled.height, to.second);
            ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(to.first) * to.second);
            for (const std::uint32_t pixel : scaled.pixels) {
                ASSERT_EQ(pixel, colour)
                    << from.first << "x" << from.second << " to " << to.first << "x" << to.second;
            }
        }
    }
}

// Halving a one-pixel checkerboard averages it to grey only if both directions are filtered.
TEST(ResamplePictureTest, HalvingACheckerboardGivesGrey) {
    Picture board = Filled(64, 48, Grey(0));
    for (int y = 0; y < board.height; ++y) {
        // Starting each row at y % 2 alternates along rows and columns, so each 2x2 block holds
        // two whites and two blacks, averaging 127.5 and hence 128 within 1.
        for (int x = (y % 2); x < board.width; x += 2) {
            board.pixels[y * board.width + x] = Grey(255);
        }
    }
    for (const std::uint32_t pixel : ResamplePicture(board, 32, 24).pixels) {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(Channel(pixel, channel), 128, 1);
        }
    }
}

// The filters by their definition, in floating point: area averaging when shrinking, linear
// between pixel centres when enlarging.
std::vector<double> ReferenceWeights(int source, int target, int index) {
    std::vector<double> weights(source, 0.0);
    const double scale = static_cast<double>(source) / target;
    // Same size (scale 1) takes the enlarging branch: centre equals index, fraction is 0, and the
    // whole weight lands on that pixel.
    if (scale > 1.0) {
        const double begin = index * scale;
        for (int s = 0; s < source; ++s) {
            // Overlap of source pixel [s, s+1) with the target's span [begin, begin + scale),
            // which is negative when the two are apart; dividing by scale makes each target's
            // weights sum to one.
            const double inside = std::min(begin + scale, s + 1.0) - std::max(begin, double(s));
            weights[s] = std::max(inside, 0.0) / scale;
        }
    } else {
        const double centre = (index + 0.5) * scale - 0.5;
        const double below = std::floor(centre);
        const double fraction = centre - below;
        // Clamping holds the edges: for 2 to 4, target 0 has centre -0.25, below -1 and fraction
        // 0.75, and both parts clamp to source 0, giving it weight 1.
        weights[std::clamp(static_cast<int>(below), 0, source - 1)] += 1.0 - fraction;
        weights[std::clamp(static_cast<int>(below) + 1, 0, source - 1)] += fraction;
    }
    return weights;
}

// Odd sizes exercise the pixels that the wide paths leave to the narrow ones.
TEST(ResamplePictureTest, MatchesTheFiltersDefinitionOnNoise) {
    // Shrinks and enlarges both axes, mixes the two (5 x 60), keeps the size (37 x 23) and reduces
    // to one pixel.
    const std::pair<int, int> targets[] = {{16, 11}, {50, 30}, {37, 23}, {5, 60}, {1, 1}};
    Picture noise = Filled(37, 23, 0);
    std::uint32_t state = 7;
    for (std::uint32_t& pixel : noise.pixels) {
        // Fixed seed and constants, so the noise is the same on every run.
        state = state * 1664525u + 1013904223u;
        const std::uint32_t alpha = state >> 24;
        // Premultiplied: no channel above alpha.
        pixel = alpha << 24 | (alpha * ((state >> 16) & 0xFF) / 255) << 16 |
                (alpha * ((state >> 8) & 0xFF) / 255) << 8 | (alpha * (state & 0xFF) / 255);
    }
    for (const auto& [width, height] : targets) {
        const Picture scaled = ResamplePicture(noise, width, height);
        // Counts each channel further than 1 from the reference, so a failure reports how many
        // missed.
        int far = 0;
        for (int y = 0; y < height; ++y) {
            const std::vector<double> down = ReferenceWeights(noise.height, height, y);
            for (int x = 0; x < width; ++x) {
                const std::vector<double> across = ReferenceWeights(noise.width, width, x);
                for (int channel = 0; channel < 4; ++channel) {
                    double expected = 0;
                    for (int sy = 0; sy < noise.height; ++sy) {
                        for (int sx = 0; sx < noise.width; ++sx) {
                            // Separable filter: a source pixel's weight is its row weight times
                            // its column weight.
                            expected += down[sy] * across[sx] *
                                        Channel(noise.pixels[sy * noise.width + sx], channel);
                        }
                    }
                    const int actual = Channel(scaled.pixels[y * width + x], channel);
                    if (std::abs(actual - expected) > 1.0) {
                        ++far;
                    }
                }
            }
        }
        EXPECT_EQ(far, 0) << "37x23 to " << width << "x" << height;
    }
}

TEST(ResamplePictureTest, SameSizeIsUntouchedAndZeroSizeIsEmpty) {
    Picture picture = Filled(3, 2, 0xFF102030);
    // One pixel differs, so the picture is not uniform and any shuffling would show.
    picture.pixels[4] = 0xFF405060;
    const Picture same = ResamplePicture(picture, 3, 2);
    EXPECT_EQ(same.pixels, picture.pixels);

    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}}) {
        const Picture empty = ResamplePicture(picture, width, height);
        EXPECT_TRUE(empty.pixels.empty());
        // A negative width comes back as 0; none of the heights tried is negative.
        EXPECT_EQ(empty.width, std::max(width, 0));
        EXPECT_EQ(empty.height, height);
    }
}

}  // namespace
}  // namespace orvessa
