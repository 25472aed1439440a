/*
 * Loads pictures for real, fitted to the window's client size at each load; the window checks
 * focus preconditions and closes only when its callback agrees.
 */
#include "platform/sim/simcontrols.h"

#include "platform/boarderror.h"
#include "platform/picture/pictureloader.h"

namespace orvessa::sim {

void SimPicture::SetFitting(bool stretch, bool proportional) {
    stretch_ = stretch;
    proportional_ = proportional;
}

void SimPicture::SetAutoRotate(bool autoRotate) {
    autoRotate_ = autoRotate;
}

void SimPicture::LoadPicture(const std::string& path, PictureFormat format) {
    // Asked at each load, so a window resized between loads gets the new fit.
    const Bounds client = clientArea_();
    shown_ = LoadFittedPicture(path, format, client.width, client.height, stretch_, proportional_,
                               autoRotate_);
    loadedPath_ = path;
    ++loadCount_;
}

uint32_t SimPicture::CentreColour() const {
    const Picture& image = shown_.image;
    if (image.width <= 0 || image.height <= 0) {
        return 0;
    }
    // Integer halves: a 4x3 image gives x 2 and y 1, so pixel index 1*4+2 = 6.
    const size_t x = static_cast<size_t>(image.width / 2);
    const size_t y = static_cast<size_t>(image.height / 2);
    return image.pixels[y * static_cast<size_t>(image.width) + x];
}

void SimMainWindow::SetFocus() {
    if (!focusable_ || !visible_) {
        throw BoardError("Cannot focus a disabled or invisible window");
    }
    ++focusCount_;
}

void SimMainWindow::Close() {
    ++closeRequests_;
    // A refused close is counted but leaves the window open and visible.
    if (onClose_()) {
        closed_ = true;
        visible_ = false;
    }
}

}  // namespace orvessa::sim
