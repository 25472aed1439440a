/*
 * Runs a D-Bus object for tests on its own connection and thread, and answers whether a client
 * name is still connected. The constructor connects, registers the method table, claims the name
 * and only then starts the thread. The destructor raises a stop flag and wakes the thread through
 * an eventfd before joining it and closing the bus.
 */
#include "tests/unit/system/busservice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <stdexcept>

namespace orvessa::testing {

namespace {

// Opens a client connection to the given address with descriptor passing negotiated, so that
// replies can carry file descriptors. Any failing step drops the half-built bus and throws.
sd_bus* Connect(const std::string& busAddress) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, busAddress.c_str()) < 0 ||
        sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_negotiate_fds(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        throw std::runtime_error("cannot connect to the test's bus at " + busAddress);
    }
    return bus;
}

}  // namespace

// On a failed registration or name request, both the bus and the eventfd are released before
// throwing, because a constructor that throws runs no destructor.
BusService::BusService(const std::string& busAddress, const std::string& name,
                       const std::string& path, const std::string& interface,
                       const sd_bus_vtable* table, void* handlerData)
    : bus_(Connect(busAddress)), wakeUp_(eventfd(0, EFD_CLOEXEC)) {
    if (sd_bus_add_object_vtable(bus_, nullptr, path.c_str(), interface.c_str(), table,
                                 handlerData) < 0 ||
        sd_bus_request_name(bus_, name.c_str(), 0) < 0) {
        sd_bus_flush_close_unref(bus_);
        close(wakeUp_);
        throw std::runtime_error("cannot serve " + name + " on the test's bus");
    }
    // The thread starts last, so Serve never runs on a bus that failed to register.
    thread_ = std::thread([this] { Serve(); });
}

// Setting the flag alone would not end a poll waiting with no timeout. The eventfd write wakes it,
// so join can return.
BusService::~BusService() {
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeUp_, &one, sizeof one);
    thread_.join();
    sd_bus_flush_close_unref(bus_);
    close(wakeUp_);
}

// Processes messages until none are left and only then waits on the bus descriptor and the
// eventfd. After any wake-up the loop checks the stop flag again. A processing error ends the
// thread.
void BusService::Serve() {
    while (!stopping_) {
        const int processed = sd_bus_process(bus_, nullptr);
        if (processed < 0) {
            return;
        }
        if (processed > 0) {
            continue;
        }
        pollfd waitFor[2] = {{sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0},
                             {wakeUp_, POLLIN, 0}};
        poll(waitFor, 2, -1);
    }
}

// Asks the bus daemon NameHasOwner over a connection of its own. A failed call or unreadable reply
// counts as not connected.
bool ConnectedToBus(const std::string& busAddress, const std::string& uniqueName) {
    sd_bus* bus = Connect(busAddress);
    sd_bus_message* reply = nullptr;
    int hasOwner = 0;
    const bool asked = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply,
                                          "s", uniqueName.c_str()) >= 0 &&
                       sd_bus_message_read(reply, "b", &hasOwner) >= 0;
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return asked && hasOwner != 0;
}

}  // namespace orvessa::testing
