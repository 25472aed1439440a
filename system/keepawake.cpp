/*
 * Taking goes from sleep to display to screen saver, and releasing goes back in reverse order.
 * Releasing something that is not held does nothing.
 */
#include "system/keepawake.h"

namespace orvessa {

void KeepAwakeExecutionState::Apply(bool critical) {
    if (critical) {
        sleep_.Take();
        displayPower_.Take();
        screenSaver_.Take();
        return;
    }
    screenSaver_.Release();
    displayPower_.Release();
    sleep_.Release();
}

}  // namespace orvessa
