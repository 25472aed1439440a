/*
 * Take opens its own connection, checks that the server's screensaver extension is at least
 * version 1.1, and suspends the screen saver. That connection is kept in connection_, because the
 * suspension belongs to it. Release drops the connection, which ends the suspension, and releasing
 * when nothing is held does nothing.
 */
#include "system/x11screensaversuspension.h"

#include <xcb/screensaver.h>

#include <cstdlib>

namespace orvessa {

namespace {

// Suspending came with version 1.1 of the extension.
bool CanSuspend(const X11Connection& connection) {
    if (!connection.Offers(xcb_screensaver_id)) {
        return false;
    }
    // Version 1.1 is asked for and the server answers with its own version; for example, a server
    // at 1.0 cannot suspend.
    xcb_screensaver_query_version_reply_t* version = xcb_screensaver_query_version_reply(
        connection.Get(), xcb_screensaver_query_version(connection.Get(), 1, 1), nullptr);
    const bool canSuspend =
        version != nullptr &&
        (version->server_major_version > 1 ||
         (version->server_major_version == 1 && version->server_minor_version >= 1));
    std::free(version);
    return canSuspend;
}

}  // namespace

void X11ScreenSaverSuspension::Take() {
    if (Held()) {
        return;
    }
    // The connection is owned from the start, so any failed check closes it on return.
    auto connection = std::make_unique<X11Connection>();
    if (!connection->Connected() || !CanSuspend(*connection) ||
        !connection->Accepted(xcb_screensaver_suspend_checked(connection->Get(), 1))) {
        return;
    }
    // Keeping the connection keeps the suspension in force.
    connection_ = std::move(connection);
}

void X11ScreenSaverSuspension::Release() {
    // Closing the connection lifts the suspension.
    connection_.reset();
}

}  // namespace orvessa
