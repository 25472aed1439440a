#pragma once

namespace orvessa {

// Where a picture lands in the picture control's client area, and at what size. Offsets are
// negative when the picture is larger than the client area and kept at its own size.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement&) const = default;
};

// The picture control's fitting rules: scale when stretching, or when keeping proportions and
// the picture does not fit; keep proportions only for a picture with two non-zero sides;
// centre the result.
Placement FitPicture(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight,
                     bool stretch, bool proportional);

}  // namespace orvessa
