#pragma once

#include <chrono>
#include <functional>

namespace orvessa::testing {

// Polls condition until it holds or the time is up; true when it held. Only for watching
// what real processes and servers do, never for the board's own timing rules.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(15));

}  // namespace orvessa::testing
