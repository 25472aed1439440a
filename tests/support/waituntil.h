#pragma once

#include <chrono>
#include <functional>

namespace orvessa::testing {

// Polls condition until it holds or the time is up; true when it held. Only for watching
// what real processes and servers do, never for the board's own timing rules.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(15));

// Polls condition for the whole time; true when it held at every look.
bool HoldsThroughout(const std::function<bool()>& condition, std::chrono::milliseconds time);

}  // namespace orvessa::testing
