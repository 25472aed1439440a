#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/unit/system/busservice.h"

namespace orvessa::testing {

// A desktop's org.freedesktop.ScreenSaver service that records the requests it answers, as
// "Inhibit <application>: <reason>" and "UnInhibit <cookie>".
class FakeDesktopScreenSaver {
  public:
    static constexpr uint32_t kFirstCookie = 4711;

    explicit FakeDesktopScreenSaver(const std::string& busAddress);

    std::vector<std::string> Requests() const;
    // The bus name of the connection that asked last to inhibit.
    std::string InhibitingClient() const;

  private:
    static int Inhibit(sd_bus_message* call, void* self, sd_bus_error* error);
    static int UnInhibit(sd_bus_message* call, void* self, sd_bus_error* error);

    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::string inhibitingClient_;
    uint32_t nextCookie_ = kFirstCookie;
    std::unique_ptr<BusService> service_;
};

}  // namespace orvessa::testing
