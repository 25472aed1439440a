#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvessa::testing {

// Sets (a value) or removes (no value) environment variables for the object's lifetime, and
// puts back what was there before.
class ScopedEnvironment {
  public:
    using Setting = std::pair<std::string, std::optional<std::string>>;

    explicit ScopedEnvironment(const std::vector<Setting>& settings);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::vector<Setting> before_;
};

}  // namespace orvessa::testing
