#pragma once

#include <memory>

#include "system/x11connection.h"

namespace orvessa {

// Suspends the X server's own screen saver (and its power-saving timer) through the screen-saver
// extension. The server lifts a suspension when the connection that asked for it closes, so it
// ends with the program even when the program does not end cleanly. Without an X server or the
// extension, taking it does nothing.
class X11ScreenSaverSuspension {
  public:
    void Take();
    void Release();
    bool Held() const { return connection_ != nullptr; }

  private:
    std::unique_ptr<X11Connection> connection_;
};

}  // namespace orvessa
