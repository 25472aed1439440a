#pragma once

#include <cstdint>

#include "system/messagebus.h"

namespace orvessa {

// Asks the desktop's screen saver (org.freedesktop.ScreenSaver on the session bus) not to start.
// Desktops drop the request when the asking connection closes, so the connection stays open
// while it is held. Without a session bus or such a service, taking it does nothing.
class SessionScreenSaverInhibitor {
  public:
    SessionScreenSaverInhibitor() = default;
    ~SessionScreenSaverInhibitor();
    SessionScreenSaverInhibitor(const SessionScreenSaverInhibitor&) = delete;
    SessionScreenSaverInhibitor& operator=(const SessionScreenSaverInhibitor&) = delete;

    void Take();
    void Release();
    bool Held() const { return bus_ != nullptr; }

  private:
    BusConnection bus_;
    uint32_t cookie_ = 0;
};

}  // namespace orvessa
