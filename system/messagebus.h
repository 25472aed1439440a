#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace orvessa {

struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using BusConnection = std::unique_ptr<sd_bus, BusCloser>;

struct BusMessageReleaser {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, BusMessageReleaser>;

// The machine's system bus, or the user's session bus; empty when it is not there. Method calls
// on it give up after a short time, so that a stuck service cannot hold up the window's thread.
BusConnection OpenSystemBus();
BusConnection OpenSessionBus();

}  // namespace orvessa
