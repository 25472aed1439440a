#pragma once

// The pseudo-random draws of the text helpers, restarted at every use from the clock.

#include <random>

namespace wexutil {

class ClockSeededRandom {
  public:
    // Seeds from the high-resolution clock, so that draws made at different moments differ.
    ClockSeededRandom();

    // A number from 0 to count - 1, each equally likely; count must be positive.
    int Below(int count);

  private:
    std::mt19937 FGenerator;
};

}  // namespace wexutil
