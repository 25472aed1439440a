#include "libs/wexutil2/clockseededrandom.h"

#include <chrono>
#include <cstdint>

namespace wexutil {

ClockSeededRandom::ClockSeededRandom() {
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Both halves of the count go in, the fast-changing low one above all.
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    FGenerator.seed(seed);
}

int ClockSeededRandom::Below(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(FGenerator);
}

}  // namespace wexutil
