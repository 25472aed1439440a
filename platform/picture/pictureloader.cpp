#include "platform/picture/pictureloader.h"

#include <algorithm>
#include <utility>

#include "platform/picture/jpegreader.h"
#include "platform/picture/pictureerrors.h"
#include "platform/picture/pictureresample.h"
#include "platform/picture/qtpicturereader.h"

namespace orvessa {
namespace {

// The JPEG is decoded at the DCT scale that the fitted size needs, and its rows go straight to
// the resampler (or, when that scale is the fitted size, straight into the result).
FittedPicture LoadFittedJpeg(const std::string& path, int clientWidth, int clientHeight,
                             bool stretch, bool proportional) {
    JpegReader reader(path);
    const Placement placement = FitPicture(reader.width(), reader.height(), clientWidth,
                                           clientHeight, stretch, proportional);
    EnsureWithinPixelLimit(path, placement.width, placement.height, "fitted");
    const int width = std::max(placement.width, 0);
    const int height = std::max(placement.height, 0);

    FittedPicture fitted;
    const JpegReader::Size decoded = reader.ScaleToCover(width, height);
    if (decoded.width == width && decoded.height == height) {
        PictureRowWriter writer(width, height);
        reader.ReadRows(writer);
        fitted.image = writer.Take();
    } else {
        PictureResampler resampler(decoded.width, decoded.height, width, height);
        reader.ReadRows(resampler);
        fitted.image = resampler.Take();
    }
    fitted.sourceWidth = reader.width();
    fitted.sourceHeight = reader.height();
    fitted.placement = placement;
    return fitted;
}

FittedPicture LoadFittedWithQt(const std::string& path, PictureFormat format, int clientWidth,
                               int clientHeight, bool stretch, bool proportional) {
    Picture decoded = ReadPictureWithQt(path, format);
    FittedPicture fitted;
    fitted.sourceWidth = decoded.width;
    fitted.sourceHeight = decoded.height;
    fitted.placement =
        FitPicture(decoded.width, decoded.height, clientWidth, clientHeight, stretch, proportional);
    EnsureWithinPixelLimit(path, fitted.placement.width, fitted.placement.height, "fitted");
    fitted.image =
        ResamplePicture(std::move(decoded), fitted.placement.width, fitted.placement.height);
    return fitted;
}

}  // namespace

FittedPicture LoadFittedPicture(const std::string& path, PictureFormat format, int clientWidth,
                                int clientHeight, bool stretch, bool proportional) {
    if (format == PictureFormat::Jpeg) {
        return LoadFittedJpeg(path, clientWidth, clientHeight, stretch, proportional);
    }
    return LoadFittedWithQt(path, format, clientWidth, clientHeight, stretch, proportional);
}

}  // namespace orvessa
