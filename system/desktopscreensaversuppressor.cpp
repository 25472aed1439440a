/*
 * Activation takes both holds at once; each is left out when its service is missing.
 */
#include "system/desktopscreensaversuppressor.h"

namespace orvessa {

void DesktopScreenSaverSuppressor::Activate() {
    serverSaver_.Take();
    desktopSaver_.Take();
}

}  // namespace orvessa
