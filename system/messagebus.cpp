/*
 * Both buses open through Prepared. It wraps the handle at once, so a failed open, or a failed
 * timeout setting, still frees the handle and returns an empty connection.
 */
#include "system/messagebus.h"

#include <cstdint>

namespace orvessa {

namespace {

// sd-bus counts call timeouts in microseconds, so this is half a second.
constexpr uint64_t kCallTimeoutMicroseconds = 500'000;

BusConnection Prepared(sd_bus* bus, int opened) {
    BusConnection connection(bus);
    if (opened < 0 || sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds) < 0) {
        return nullptr;
    }
    return connection;
}

}  // namespace

BusConnection OpenSystemBus() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_system(&bus);
    return Prepared(bus, opened);
}

BusConnection OpenSessionBus() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    return Prepared(bus, opened);
}

}  // namespace orvessa
