/*
 * Fills an RGB32 image of one colour with Qt and saves it in the format the extension names,
 * throwing when saving fails.
 */
#include "tests/support/pictures.h"

#include <QImage>
#include <stdexcept>

namespace orvessa::testing {

void WriteSolidPicture(const std::filesystem::path& path, int width, int height, uint32_t rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    // "a.png" gives "png".
    std::string format = path.extension().string().substr(1);
    if (!image.save(QString::fromStdString(path.string()), format.c_str(), 95)) {
        throw std::runtime_error("cannot write the test picture " + path.string());
    }
}

}  // namespace orvessa::testing
