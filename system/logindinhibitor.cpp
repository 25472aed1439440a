#include "system/logindinhibitor.h"

#include <fcntl.h>
#include <unistd.h>

#include "system/holdtexts.h"
#include "system/messagebus.h"

namespace orvessa {

LogindSleepInhibitor::~LogindSleepInhibitor() {
    Release();
}

void LogindSleepInhibitor::Take() {
    if (Held()) {
        return;
    }
    const BusConnection bus = OpenSystemBus();
    if (!bus) {
        return;
    }
    sd_bus_message* reply = nullptr;
    const int called =
        sd_bus_call_method(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
                           "org.freedesktop.login1.Manager", "Inhibit", nullptr, &reply, "ssss",
                           "sleep:idle", kHolderName, kHoldReason, "block");
    const BusMessage answer(reply);
    int descriptor = -1;
    if (called < 0 || sd_bus_message_read(answer.get(), "h", &descriptor) < 0) {
        return;
    }
    // The reply owns the descriptor it carries; a copy of our own keeps the inhibitor alive,
    // and no program that the board starts inherits it.
    descriptor_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
}

void LogindSleepInhibitor::Release() {
    if (!Held()) {
        return;
    }
    close(descriptor_);
    descriptor_ = -1;
}

}  // namespace orvessa
