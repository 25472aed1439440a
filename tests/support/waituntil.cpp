/*
 * Polls a condition on the steady clock every 20 ms until it holds or the limit passes;
 * HoldsThroughout is WaitUntil on the negated condition.
 */
#include "tests/support/waituntil.h"

#include <thread>

namespace orvessa::testing {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so a zero limit still checks once and a condition met
    // during the final sleep counts.
    return condition();
}

bool HoldsThroughout(const std::function<bool()>& condition, std::chrono::milliseconds time) {
    return !WaitUntil([&] { return !condition(); }, time);
}

}  // namespace orvessa::testing
