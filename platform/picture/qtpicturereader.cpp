/*
 * Decodes a picture file with Qt into the program's premultiplied 32-bit Picture. The file is
 * opened with the C library and checked for truncation first; the reader then reads the same FILE
 * handle through a QFile, with the format forced rather than guessed. The size from the header is
 * checked against the pixel limit before any pixels are decoded. Any failure along the way is
 * thrown as an error that names the path.
 */
#include "platform/picture/qtpicturereader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/picture/picturecompleteness.h"
#include "platform/picture/pictureerrors.h"

namespace orvessa {
namespace {

// Any format other than Bitmap, PNG or GIF, including JPEG, leaves the switch and gets the "jpeg"
// reader.
const char* QtFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bitmap:
            return "bmp";
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Jpeg:
            break;
    }
    return "jpeg";
}

// Qt's own cap on one image's memory, in megabytes, set to ours with room for a
// 64-bit-per-pixel format such as 16-bit PNG on the way.
constexpr int kReaderAllocationLimitMegabytes =
    static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024)) + 1;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Converts first so that every source format ends up as four premultiplied bytes per pixel. It
// then copies one scan line at a time, so the result does not depend on the image's bytes per
// line.
Picture ToPicture(QImage image) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * picture.width],
                    image.constScanLine(y), static_cast<std::size_t>(picture.width) * 4);
    }
    return picture;
}

}  // namespace

Picture ReadPictureWithQt(const std::string& path, PictureFormat format) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw OSError("Picture \"" + path + "\" could not be opened", errno);
    }
    if (EndsBeforeItsPictureData(file.get(), format)) {
        throw PictureDecodeError(path, format, "the file ends before its picture data does");
    }
    // The truncation check has read from the handle, so this goes back to the first byte before
    // the reader starts.
    std::rewind(file.get());

    // The QFile is declared after the FILE owner, so it is destroyed first and is done with the
    // handle before fclose runs.
    QFile device;
    if (!device.open(file.get(), QIODevice::ReadOnly)) {
        throw PictureError(path, "could not be read: " + device.errorString().toStdString());
    }
    QImageReader reader(&device, QtFormatName(format));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kReaderAllocationLimitMegabytes);

    // The reader gets this size from the file's header without decoding the pixels.
    const QSize size = reader.size();
    EnsureWithinPixelLimit(path, size.width(), size.height(), "decoded");

    QImage image;
    if (!reader.read(&image)) {
        throw PictureDecodeError(path, format, reader.errorString().toStdString());
    }
    // A read that reports success can still leave a null image, so that case is checked
    // separately.
    if (image.isNull()) {
        throw PictureDecodeError(path, format, "the picture has no pixels");
    }
    return ToPicture(std::move(image));
}

}  // namespace orvessa
