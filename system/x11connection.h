#pragma once

#include <xcb/xcb.h>

namespace orvessa {

// A connection of our own to the X server named by $DISPLAY. Every request is checked, so a
// server that refuses one only makes that request fail; nothing here ends the program.
class X11Connection {
  public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    xcb_connection_t* Get() const { return connection_; }
    // Requests of an extension that the server lacks would close the connection: ask first.
    bool Offers(xcb_extension_t& extension) const;
    // Waits until the server has handled the request; true when it accepted it.
    bool Accepted(xcb_void_cookie_t request) const;

  private:
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace orvessa
