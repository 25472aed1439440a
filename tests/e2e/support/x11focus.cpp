/*
 * Keeps a test-owned X window that can take the keyboard focus from the board. The constructor
 * connects with xcb and creates an unmapped 64×64 child of the root window. TakeFocus maps it and
 * keeps asking for the focus until the server reports it, and HasFocus asks the server which
 * window has it. The destructor destroys the window and closes the connection.
 */
#include "tests/e2e/support/x11focus.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/waituntil.h"

namespace orvessa::e2e {

// Kept behind a pointer so the header needs no xcb include.
struct FocusHolder::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
};

FocusHolder::FocusHolder(const std::string& display) : x_(std::make_unique<Connection>()) {
    x_->connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect gives a connection in an error state instead of null, and that connection still
    // has to be freed with xcb_disconnect.
    if (xcb_connection_has_error(x_->connection) != 0) {
        xcb_disconnect(x_->connection);
        throw std::runtime_error("cannot open display " + display);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_->connection)).data;
    x_->window = xcb_generate_id(x_->connection);
    // The window starts unmapped; focus can go only to a viewable window, which is why TakeFocus
    // maps it first.
    xcb_create_window(x_->connection, XCB_COPY_FROM_PARENT, x_->window, screen->root, 0, 0, 64, 64,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
}

FocusHolder::~FocusHolder() {
    xcb_destroy_window(x_->connection, x_->window);
    xcb_disconnect(x_->connection);
}

bool FocusHolder::TakeFocus() {
    xcb_map_window(x_->connection, x_->window);
    xcb_flush(x_->connection);
    // The focus request is sent again on each poll because it fails while the window is not yet
    // viewable. Waiting for HasFocus's reply also flushes the request.
    return orvessa::testing::WaitUntil([&] {
        xcb_set_input_focus(x_->connection, XCB_INPUT_FOCUS_PARENT, x_->window, XCB_CURRENT_TIME);
        return HasFocus();
    });
}

bool FocusHolder::HasFocus() {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(x_->connection, xcb_get_input_focus(x_->connection), nullptr);
    // A failed request gives a null reply, which counts as not focused; freeing null does nothing.
    const bool focused = reply != nullptr && reply->focus == x_->window;
    std::free(reply);
    return focused;
}

}  // namespace orvessa::e2e
