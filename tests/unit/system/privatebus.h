#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/support/childprocess.h"

namespace orvessa::testing {

// A D-Bus message bus of our own, listening in a folder of the test's, stopped with the object.
// It stands in for the machine's system bus or the user's session bus.
class PrivateBus {
  public:
    explicit PrivateBus(const std::filesystem::path& folder);

    // The address that clients connect to.
    const std::string& Address() const { return address_; }

  private:
    std::string address_;
    std::unique_ptr<e2e::ChildProcess> daemon_;
};

}  // namespace orvessa::testing
