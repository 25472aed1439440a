/*
 * Take opens a session-bus connection, calls Inhibit and, on success, keeps both the connection
 * and the returned cookie; Held means that connection is kept. Release sends UnInhibit with the
 * cookie and then closes the connection, and the destructor releases too.
 */
#include "system/sessionscreensaverinhibitor.h"

#include "system/holdtexts.h"

namespace orvessa {

namespace {
constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
}  // namespace

SessionScreenSaverInhibitor::~SessionScreenSaverInhibitor() {
    Release();
}

void SessionScreenSaverInhibitor::Take() {
    if (Held()) {
        return;
    }
    BusConnection bus = OpenSessionBus();
    if (!bus) {
        return;
    }
    sd_bus_message* reply = nullptr;
    // The two strings are the holder name and the reason, and the reply carries an unsigned
    // cookie.
    const int called = sd_bus_call_method(bus.get(), kService, kPath, kService, "Inhibit", nullptr,
                                          &reply, "ss", kHolderName, kHoldReason);
    // This object owns the reply whether or not the call worked.
    const BusMessage answer(reply);
    uint32_t cookie = 0;
    // called is checked first, so a failed call's empty reply is never read.
    if (called < 0 || sd_bus_message_read(answer.get(), "u", &cookie) < 0) {
        // On failure the local connection closes here and Held stays false.
        return;
    }
    cookie_ = cookie;
    // The connection is kept only after a cookie was read.
    bus_ = std::move(bus);
}

void SessionScreenSaverInhibitor::Release() {
    if (!Held()) {
        return;
    }
    // UnInhibit's outcome is ignored; closing the connection next ends the request for desktops
    // either way.
    sd_bus_call_method(bus_.get(), kService, kPath, kService, "UnInhibit", nullptr, nullptr, "u",
                       cookie_);
    bus_.reset();
}

}  // namespace orvessa
