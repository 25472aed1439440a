/*
 * Reads and drives the X screen saver of a display through xcb. Each function opens its own
 * connection, which is closed on return or throw. QueryScreenSaver asks the screen-saver extension
 * for the first screen's state and idle time. SetScreenSaverTimeout and ResetScreenSaver send core
 * requests, and Check waits for each one and throws if the server answers with an error.
 */
#include "tests/e2e/support/x11screensaver.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace orvessa::e2e {

namespace {

// Deleter for the Connection type, so every path out of a function disconnects.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

Connection Connect(const std::string& display) {
    Connection connection(xcb_connect(display.c_str(), nullptr));
    // A failed connection is still freed by the deleter as the throw leaves the function.
    if (xcb_connection_has_error(connection.get()) != 0) {
        throw std::runtime_error("cannot open display " + display);
    }
    return connection;
}

void Check(xcb_connection_t* connection, xcb_void_cookie_t request, const char* what) {
    // xcb_request_check flushes and waits, so on return the server has handled the request or
    // refused it.
    xcb_generic_error_t* error = xcb_request_check(connection, request);
    const bool refused = error != nullptr;
    std::free(error);
    if (refused) {
        throw std::runtime_error(std::string("the X server refused to ") + what);
    }
}

}  // namespace

ScreenSaverStatus QueryScreenSaver(const std::string& display) {
    const Connection connection = Connect(display);
    // Only the first screen's root window is queried.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
        connection.get(), xcb_screensaver_query_info(connection.get(), root), nullptr);
    if (info == nullptr) {
        throw std::runtime_error("cannot query the screen saver of " + display);
    }
    ScreenSaverStatus status;
    status.active = info->state == XCB_SCREENSAVER_STATE_ON;
    // The time since the last user input, as the server counts it.
    status.idle = std::chrono::milliseconds(info->ms_since_user_input);
    std::free(info);
    return status;
}

void SetScreenSaverTimeout(const std::string& display, std::chrono::seconds timeout) {
    const Connection connection = Connect(display);
    // The same number is given as the time-out and as the cycle interval; in the core protocol, a
    // time-out of 0 turns the screen saver off.
    Check(connection.get(),
          xcb_set_screen_saver_checked(connection.get(), static_cast<int16_t>(timeout.count()),
                                       static_cast<int16_t>(timeout.count()),
                                       XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED),
          "set the screen-saver time-out");
}

void ResetScreenSaver(const std::string& display) {
    const Connection connection = Connect(display);
    // Reset turns an active screen saver off and restarts its idle timer.
    Check(connection.get(),
          xcb_force_screen_saver_checked(connection.get(), XCB_SCREEN_SAVER_RESET),
          "reset the screen saver");
}

}  // namespace orvessa::e2e
