#pragma once

#include "system/logindinhibitor.h"
#include "system/powermgmt.h"
#include "system/x11dpmsoff.h"
#include "system/x11screensaversuspension.h"

namespace orvessa {

// Keeps the machine and the display awake while critical: a logind inhibitor against sleep and
// idle actions, DPMS switched off, and the X server's screen saver suspended. Each means that
// the machine lacks is left out without a word; back to normal releases them all.
class KeepAwakeExecutionState : public ExecutionState {
  public:
    void Apply(bool critical) override;

  private:
    LogindSleepInhibitor sleep_;
    X11DpmsOff displayPower_;
    X11ScreenSaverSuspension screenSaver_;
};

}  // namespace orvessa
