#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvessa::e2e {

// What an X display shows: the root window's pixels as 0xRRGGBB.
class ScreenImage {
  public:
    static ScreenImage Capture(const std::string& display);

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // True when any pixel of the rectangle has a colour that `matches`.
    template <typename Predicate>
    bool Any(int left, int top, int width, int height, Predicate matches) const {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                if (matches(At(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    bool SavePng(const std::string& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// The titles of the windows the display shows (mapped children of the root window).
std::vector<std::string> VisibleWindowTitles(const std::string& display);

// Colours from lossy files come back close to, not exactly, what was written.
bool CloseTo(uint32_t rgb, uint32_t expected, int tolerance = 24);
bool Reddish(uint32_t rgb);

}  // namespace orvessa::e2e
