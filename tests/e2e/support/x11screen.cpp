/*
 * Reads the X root window into a ScreenImage and answers questions about colours and windows.
 * Capture takes the whole root with XGetImage and stores each pixel, masked to 0xRRGGBB, in
 * row-major order; SavePng writes the image through QImage. VisibleWindowTitles lists the names of
 * mapped children of the root, and CloseTo and Reddish compare colours channel by channel. Each
 * function opens its own Xlib connection, which DisplayCloser closes on every return or throw.
 */
#include "tests/e2e/support/x11screen.h"

// Qt first: the X11 headers define macros (Status, None) that Qt's headers also use.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace orvessa::e2e {

namespace {

// These deleters let unique_ptr close the display and free the image on every path out of a
// function, including throws.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// A shift of 16 gives red, 8 green and 0 blue; for example, Channel(0xE00000, 16) is 224.
int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

}  // namespace

ScreenImage ScreenImage::Capture(const std::string& display) {
    std::unique_ptr<Display, DisplayCloser> connection(XOpenDisplay(display.c_str()));
    if (!connection) {
        throw std::runtime_error("cannot open display " + display);
    }
    const Window root = DefaultRootWindow(connection.get());
    XWindowAttributes attributes{};
    // The root window's attributes give the size of the whole screen that is captured.
    XGetWindowAttributes(connection.get(), root, &attributes);
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(connection.get(), root, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
    if (!image) {
        throw std::runtime_error("cannot read the screen of " + display);
    }
    ScreenImage screen;
    screen.width_ = attributes.width;
    screen.height_ = attributes.height;
    screen.pixels_.resize(static_cast<size_t>(screen.width_) * screen.height_);
    for (int y = 0; y < screen.height_; ++y) {
        for (int x = 0; x < screen.width_; ++x) {
            // XGetPixel handles the image's depth and byte order, and the mask drops any bits
            // above the 24 colour bits.
            screen.pixels_[static_cast<size_t>(y) * screen.width_ + x] =
                static_cast<uint32_t>(XGetPixel(image.get(), x, y)) & 0xFFFFFFu;
        }
    }
    return screen;
}

bool ScreenImage::SavePng(const std::string& path) const {
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            // Format_RGB32 expects 0xFFRRGGBB, so the top byte is set to opaque.
            line[x] = 0xFF000000u | At(x, y);
        }
    }
    return image.save(QString::fromStdString(path), "PNG");
}

std::vector<std::string> VisibleWindowTitles(const std::string& display) {
    std::unique_ptr<Display, DisplayCloser> connection(XOpenDisplay(display.c_str()));
    if (!connection) {
        throw std::runtime_error("cannot open display " + display);
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<std::string> titles;
    // If XQueryTree fails, no titles are returned.
    if (XQueryTree(connection.get(), DefaultRootWindow(connection.get()), &root, &parent, &children,
                   &count) == 0) {
        return titles;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        if (XGetWindowAttributes(connection.get(), children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable &&
            XFetchName(connection.get(), children[i], &name) != 0 && name != nullptr) {
            titles.emplace_back(name);
            XFree(name);
        }
    }
    XFree(children);
    return titles;
}

// Each channel must lie within the tolerance, inclusive. For example, 0xD00808 against kRed with
// 24 differs by 16, 8 and 8, so it counts as close.
bool CloseTo(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(rgb, shift) - Channel(expected, shift)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Red must be above 128, and green and blue below 80. For example, kRed passes, while 0x808080
// fails because its red is not above 128.
bool Reddish(uint32_t rgb) {
    return Channel(rgb, 16) > 128 && Channel(rgb, 8) < 80 && Channel(rgb, 0) < 80;
}

}  // namespace orvessa::e2e
