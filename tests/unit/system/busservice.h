#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <string>
#include <thread>

namespace orvessa::testing {

// A service on a test's message bus: owns a well-known name and serves one object from a
// thread of its own until the object ends. The handlers in the table run on that thread.
class BusService {
  public:
    BusService(const std::string& busAddress, const std::string& name, const std::string& path,
               const std::string& interface, const sd_bus_vtable* table, void* handlerData);
    ~BusService();
    BusService(const BusService&) = delete;
    BusService& operator=(const BusService&) = delete;

  private:
    void Serve();

    sd_bus* bus_ = nullptr;
    int wakeUp_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// True while a client connection of that unique name is on the bus.
bool ConnectedToBus(const std::string& busAddress, const std::string& uniqueName);

}  // namespace orvessa::testing
