/*
 * Works out where and at what size the picture control draws a picture. FitPicture decides whether
 * to scale at all. ScaleKeepingProportions fits the longer side first and shrinks again if the
 * other side overflows. CentredOffset centres the result, and TruncateToInt clamps doubles before
 * they become ints.
 */
#include "platform/picture/picturefit.h"

#include <cmath>
#include <limits>

namespace orvessa {
namespace {

// Truncates toward zero; a value outside the int range (or NaN) never reaches the conversion.
int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (value <= kLowest) {
        return std::numeric_limits<int>::min();
    }
    if (value >= kHighest) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

struct Size {
    int width;
    int height;
};

// A 400 by 200 picture in 100 by 100 has ratio 2 and becomes 100 by 50. A 200 by 400 picture
// becomes 50 by 100, and a square one takes the second branch.
Size ScaleKeepingProportions(int pictureWidth, int pictureHeight, int clientWidth,
                             int clientHeight) {
    const double ratio = static_cast<double>(pictureWidth) / pictureHeight;
    if (pictureHeight < pictureWidth) {
        Size size{clientWidth, TruncateToInt(clientWidth / ratio)};
        if (size.height > clientHeight) {
            size = {TruncateToInt(ratio * clientHeight), clientHeight};
        }
        return size;
    }
    Size size{TruncateToInt(ratio * clientHeight), clientHeight};
    if (size.width > clientWidth) {
        size = {clientWidth, TruncateToInt(clientWidth / ratio)};
    }
    return size;
}

// Half the free space, truncated toward zero, computed wide so that extreme sizes cannot overflow.
int CentredOffset(int clientExtent, int pictureExtent) {
    // Client 100 and picture 50 give 25. Client 100 and picture 151 give -51 / 2 = -25.
    const long long offset = (static_cast<long long>(clientExtent) - pictureExtent) / 2;
    return static_cast<int>(offset);
}

}  // namespace

Placement FitPicture(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight,
                     bool stretch, bool proportional) {
    const bool doesNotFit = pictureWidth > clientWidth || pictureHeight > clientHeight;
    // When scaling is on but proportions cannot be kept (not proportional, or a side of 0), the
    // picture fills the whole client area.
    const bool scaled = stretch || (proportional && doesNotFit);

    Size size{pictureWidth, pictureHeight};
    if (scaled) {
        if (proportional && pictureWidth > 0 && pictureHeight > 0) {
            size = ScaleKeepingProportions(pictureWidth, pictureHeight, clientWidth, clientHeight);
        } else {
            size = {clientWidth, clientHeight};
        }
    }
    return {CentredOffset(clientWidth, size.width), CentredOffset(clientHeight, size.height),
            size.width, size.height};
}

}  // namespace orvessa
