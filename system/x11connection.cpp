/*
 * X11Connection opens the display named by $DISPLAY. Offers reads the cached extension data.
 * Accepted makes a round trip, so each checked request is known to have succeeded or failed before
 * the caller moves on.
 */
#include "system/x11connection.h"

#include <cstdlib>

namespace orvessa {

X11Connection::X11Connection() {
    // xcb_connect returns an error object rather than null on failure. That object still has to be
    // disconnected, so connection_ stays null and Connected is false.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
}

X11Connection::~X11Connection() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

bool X11Connection::Offers(xcb_extension_t& extension) const {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection_, &extension);
    return data != nullptr && data->present != 0;
}

bool X11Connection::Accepted(xcb_void_cookie_t request) const {
    // This blocks until the server has handled the request, and returns an error that the caller
    // frees (free of null does nothing).
    xcb_generic_error_t* error = xcb_request_check(connection_, request);
    const bool refused = error != nullptr;
    std::free(error);
    // A connection that broke while waiting also counts as refused.
    return !refused && xcb_connection_has_error(connection_) == 0;
}

}  // namespace orvessa
