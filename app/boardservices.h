#pragma once

#include <functional>
#include <string>

#include "platform/application.h"
#include "platform/machine.h"
#include "presenters/presenter.h"
#include "system/powermgmt.h"
#include "system/volumectrl.h"
#include "wexutil.h"

namespace orvessa {

// Everything the board uses that is not one of its window's children.
struct BoardServices {
    Application& application;
    Clock& clock;
    Monitors& monitors;
    VolumeControl& volume;
    TSystemCritical& systemCritical;
    ScreenSaverSuppressor& screenSaveSuppressor;
    TWexUtil& wexUtil;
    // The directory config.ini, ERROR.LOG and the control files live in, ending with "/".
    std::function<std::string()> startDir;
    ItemPresenter& presentationPresenter;
    OverlayPresenter& overlayPresenter;
};

}  // namespace orvessa
