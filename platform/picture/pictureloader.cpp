#include "platform/picture/pictureloader.h"

#include <algorithm>
#include <utility>

#include "platform/picture/jpegreader.h"
#include "platform/picture/pictureerrors.h"
#include "platform/picture/pictureorientation.h"
#include "platform/picture/pictureresample.h"
#include "platform/picture/qtpicturereader.h"

namespace orvessa {
namespace {

struct Size {
    int width;
    int height;
};

// The picture's size once it stands upright.
Size UprightSize(int storedWidth, int storedHeight, Orientation orientation) {
    if (SwapsSides(orientation)) {
        return {storedHeight, storedWidth};
    }
    return {storedWidth, storedHeight};
}

// The JPEG is decoded at the DCT scale that the fitted size needs, and its rows go straight to
// the resampler (or, when that scale is the fitted size, straight into the result). Both work
// in the stored orientation, so only the small fitted picture is turned upright.
FittedPicture LoadFittedJpeg(const std::string& path, int clientWidth, int clientHeight,
                             bool stretch, bool proportional, bool autoRotate) {
    JpegReader reader(path);
    const Orientation orientation = autoRotate ? reader.orientation() : Orientation::TopLeft;
    const Size upright = UprightSize(reader.width(), reader.height(), orientation);
    const Placement placement =
        FitPicture(upright.width, upright.height, clientWidth, clientHeight, stretch, proportional);
    EnsureWithinPixelLimit(path, placement.width, placement.height, "fitted");
    const Size stored =
        UprightSize(std::max(placement.width, 0), std::max(placement.height, 0), orientation);

    FittedPicture fitted;
    const JpegReader::Size decoded = reader.ScaleToCover(stored.width, stored.height);
    if (decoded.width == stored.width && decoded.height == stored.height) {
        PictureRowWriter writer(stored.width, stored.height);
        reader.ReadRows(writer);
        fitted.image = TurnUpright(writer.Take(), orientation);
    } else {
        PictureResampler resampler(decoded.width, decoded.height, stored.width, stored.height);
        reader.ReadRows(resampler);
        fitted.image = TurnUpright(resampler.Take(), orientation);
    }
    fitted.sourceWidth = upright.width;
    fitted.sourceHeight = upright.height;
    fitted.placement = placement;
    return fitted;
}

FittedPicture LoadFittedWithQt(const std::string& path, PictureFormat format, int clientWidth,
                               int clientHeight, bool stretch, bool proportional, bool autoRotate) {
    Picture decoded = ReadPictureWithQt(path, format);
    // Read only once the picture has decoded: a broken file fails as it would without a tag.
    const Orientation orientation = autoRotate && format == PictureFormat::Png
                                        ? ReadPngOrientation(path)
                                        : Orientation::TopLeft;
    const Size upright = UprightSize(decoded.width, decoded.height, orientation);
    FittedPicture fitted;
    fitted.sourceWidth = upright.width;
    fitted.sourceHeight = upright.height;
    fitted.placement =
        FitPicture(upright.width, upright.height, clientWidth, clientHeight, stretch, proportional);
    EnsureWithinPixelLimit(path, fitted.placement.width, fitted.placement.height, "fitted");
    const Size stored = UprightSize(fitted.placement.width, fitted.placement.height, orientation);
    fitted.image =
        TurnUpright(ResamplePicture(std::move(decoded), stored.width, stored.height), orientation);
    return fitted;
}

}  // namespace

FittedPicture LoadFittedPicture(const std::string& path, PictureFormat format, int clientWidth,
                                int clientHeight, bool stretch, bool proportional,
                                bool autoRotate) {
    if (format == PictureFormat::Jpeg) {
        return LoadFittedJpeg(path, clientWidth, clientHeight, stretch, proportional, autoRotate);
    }
    return LoadFittedWithQt(path, format, clientWidth, clientHeight, stretch, proportional,
                            autoRotate);
}

}  // namespace orvessa
