/*
 * Finds a shown top-level window on an X display by its title and asks it to close by sending the
 * WM_DELETE_WINDOW client message that a window manager's close button sends. CloseWindowTitled
 * opens its own connection and lists the root window's children. For each child it calls Shown and
 * Title, and the first child that is viewable and whose WM_NAME equals the title gets the message.
 * Atom looks up the two protocol atoms by name, and Own wraps each xcb reply so it is freed with
 * std::free. A round trip runs after the send, before the connection's deleter disconnects on
 * return.
 */
#include "tests/e2e/support/x11windowclose.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orvessa::e2e {

namespace {

// Deleter for unique_ptr, so the connection is closed on every way out of CloseWindowTitled, the
// throw for an unopenable display included.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Frees what xcb hands out with malloc.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Deduces the reply type so a reply call can be wrapped inline; a failed request gives a null
// reply, which the callers test for.
template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// only_if_exists is 0, so the server creates the atom when it does not exist yet; a failed reply
// gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Only windows in the VIEWABLE state count; unmapped windows and windows whose attributes cannot
// be read are skipped.
bool Shown(xcb_connection_t* connection, xcb_window_t window) {
    const auto attributes = Own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Reads up to 1024 32-bit units of WM_NAME of any type without deleting it; a failed reply gives
// an empty title.
std::string Title(xcb_connection_t* connection, xcb_window_t window) {
    const auto property =
        Own(xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr));
    if (!property) {
        return {};
    }
    const auto* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    // The property value is not null-terminated, so the length decides where the string ends.
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(property.get())));
}

}  // namespace

bool CloseWindowTitled(const std::string& display, const std::string& title) {
    const Connection connection(xcb_connect(display.c_str(), nullptr));
    xcb_connection_t* x = connection.get();
    if (xcb_connection_has_error(x) != 0) {
        throw std::runtime_error("cannot open display " + display);
    }
    // The null screen pointer passed to xcb_connect means the first screen's root is used.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const auto tree = Own(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t* windows = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Children come in stacking order, bottom first, so when several shown windows share the title
    // the lowest one is closed and the rest are left alone.
    for (int i = 0; i < count; ++i) {
        if (!Shown(x, windows[i]) || Title(x, windows[i]) != title) {
            continue;
        }
        // ICCCM form of the message: 32-bit data, WM_PROTOCOLS as the message type, the protocol
        // atom in the first word and a timestamp in the second.
        xcb_client_message_event_t close{};
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = windows[i];
        close.type = Atom(x, "WM_PROTOCOLS");
        close.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
        close.data.data32[1] = XCB_CURRENT_TIME;
        // With propagate 0 and an empty event mask, the event goes to the client that created the
        // window.
        xcb_send_event(x, 0, windows[i], XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&close));
        // A server that sees the connection close may drop requests it has not handled yet;
        // a round trip makes sure the message went out before we disconnect.
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
        return true;
    }
    return false;
}

}  // namespace orvessa::e2e
