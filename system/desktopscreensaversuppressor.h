#pragma once

#include "system/powermgmt.h"
#include "system/sessionscreensaverinhibitor.h"
#include "system/x11screensaversuspension.h"

namespace orvessa {

// Holds the screen saver off from activation to the end of the program: the X server's own
// screen saver is suspended, and a desktop screen saver on the session bus is asked not to start.
class DesktopScreenSaverSuppressor : public ScreenSaverSuppressor {
  public:
    void Activate() override;

  private:
    X11ScreenSaverSuspension serverSaver_;
    SessionScreenSaverInhibitor desktopSaver_;
};

}  // namespace orvessa
