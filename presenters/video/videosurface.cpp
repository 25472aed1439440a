/*
 * Creates the native child window that clip frames are drawn into, and makes sure another X
 * connection can rely on it. winId creates the window, then a round trip to the X server waits
 * until Qt's requests for it are carried out. Painting and destruction are passed to the player's
 * callbacks.
 */
#include "presenters/video/videosurface.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

namespace orvessa {

VideoSurface::VideoSurface(QWidget& display, std::function<void()> onExposed,
                           std::function<void()> onGone)
    : QWidget(&display), onExposed_(std::move(onExposed)), onGone_(std::move(onGone)) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

VideoSurface::~VideoSurface() {
    onGone_();
}

WId VideoSurface::NativeWindow() {
    const WId window = winId();
    SyncWithServer();
    return window;
}

void VideoSurface::SyncWithServer() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without an X11 connection there is nothing to wait for.
    if (x11 == nullptr) {
        return;
    }
    // A reply comes only after every request before it has been carried out.
    xcb_connection_t* connection = x11->connection();
    // Waiting for any reply flushes Qt's queue and blocks until the window exists; xcb allocates
    // the reply with malloc, so it is freed unread.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void VideoSurface::paintEvent(QPaintEvent*) {
    onExposed_();
}

}  // namespace orvessa
