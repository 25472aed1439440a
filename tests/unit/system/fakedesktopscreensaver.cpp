#include "tests/unit/system/fakedesktopscreensaver.h"

namespace orvessa::testing {

FakeDesktopScreenSaver::FakeDesktopScreenSaver(const std::string& busAddress) {
    // The table is static so that it outlives every BusService using it. Each instance differs
    // only in the handler data passed with it.
    static const sd_bus_vtable kScreenSaver[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ss", "u", &FakeDesktopScreenSaver::Inhibit,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("UnInhibit", "u", "", &FakeDesktopScreenSaver::UnInhibit,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    // Passing this as handler data is how the static Inhibit and UnInhibit find their instance.
    service_ = std::make_unique<BusService>(busAddress, "org.freedesktop.ScreenSaver",
                                            "/org/freedesktop/ScreenSaver",
                                            "org.freedesktop.ScreenSaver", kScreenSaver, this);
}

std::vector<std::string> FakeDesktopScreenSaver::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string FakeDesktopScreenSaver::InhibitingClient() const {
    std::lock_guard lock(mutex_);
    return inhibitingClient_;
}

// Records application and reason, remembers the caller's unique bus name and returns the next
// cookie, starting at kFirstCookie and rising by one per call. A malformed call returns the read
// error unanswered.
int FakeDesktopScreenSaver::Inhibit(sd_bus_message* call, void* self, sd_bus_error*) {
    auto& saver = *static_cast<FakeDesktopScreenSaver*>(self);
    const char* application = nullptr;
    const char* reason = nullptr;
    const int read = sd_bus_message_read(call, "ss", &application, &reason);
    if (read < 0) {
        return read;
    }
    uint32_t cookie = 0;
    {
        std::lock_guard lock(saver.mutex_);
        saver.requests_.push_back(std::string("Inhibit ") + application + ": " + reason);
        saver.inhibitingClient_ = sd_bus_message_get_sender(call);
        cookie = saver.nextCookie_++;
    }
    return sd_bus_reply_method_return(call, "u", cookie);
}

// Any cookie is accepted and recorded. The reply carries no value.
int FakeDesktopScreenSaver::UnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
    auto& saver = *static_cast<FakeDesktopScreenSaver*>(self);
    uint32_t cookie = 0;
    const int read = sd_bus_message_read(call, "u", &cookie);
    if (read < 0) {
        return read;
    }
    {
        std::lock_guard lock(saver.mutex_);
        saver.requests_.push_back("UnInhibit " + std::to_string(cookie));
    }
    return sd_bus_reply_method_return(call, "");
}

}  // namespace orvessa::testing
