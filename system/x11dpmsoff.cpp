/*
 * Take uses a short-lived connection, checks the extension, the capability and the current state,
 * then disables DPMS and records whether the server accepted it. Release opens a new connection
 * and re-enables DPMS only if Take switched it off, so DPMS that was already off stays off. The
 * destructor releases.
 */
#include "system/x11dpmsoff.h"

#include <xcb/dpms.h>

#include <cstdlib>

#include "system/x11connection.h"

namespace orvessa {

namespace {

// There are two round trips, capability and then state; a missing reply counts as no, so DPMS is
// left untouched.
bool DpmsEnabled(const X11Connection& connection) {
    xcb_connection_t* x = connection.Get();
    xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(x, xcb_dpms_capable(x), nullptr);
    const bool isCapable = capable != nullptr && capable->capable != 0;
    std::free(capable);
    if (!isCapable) {
        return false;
    }
    xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(x, xcb_dpms_info(x), nullptr);
    // A nonzero state means DPMS is currently enabled.
    const bool enabled = info != nullptr && info->state != 0;
    std::free(info);
    return enabled;
}

}  // namespace

X11DpmsOff::~X11DpmsOff() {
    Release();
}

void X11DpmsOff::Take() {
    if (switchedOff_) {
        return;
    }
    // The connection closes at the end of Take, but the disabled setting stays on the server.
    const X11Connection connection;
    if (!connection.Connected() || !connection.Offers(xcb_dpms_id) || !DpmsEnabled(connection)) {
        return;
    }
    // Switching DPMS off also brings a monitor in standby back on.
    switchedOff_ = connection.Accepted(xcb_dpms_disable_checked(connection.Get()));
}

void X11DpmsOff::Release() {
    if (!switchedOff_) {
        return;
    }
    // The flag is cleared before the attempt, so a failed re-enable is not retried, even by the
    // destructor.
    switchedOff_ = false;
    const X11Connection connection;
    if (connection.Connected() && connection.Offers(xcb_dpms_id)) {
        connection.Accepted(xcb_dpms_enable_checked(connection.Get()));
    }
}

}  // namespace orvessa
