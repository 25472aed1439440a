#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/timer.h"

namespace orvessa {

// Ends a playback that has stopped moving: a decoder that stalls, a file that stops growing,
// a clip that never reports its end. Every second it looks at the playback position; when the
// position has not changed for kStallLimitMs, it calls onStalled once and stops looking.
class PlaybackWatch {
  public:
    // Long enough for a slow share or a busy disk to catch up, short enough that a stuck clip
    // leaves a frozen screen for seconds, not for good.
    static constexpr int32_t kStallLimitMs = 10000;
    static constexpr int32_t kLookEveryMs = 1000;

    // position: where the playback is, in any unit that grows while it plays.
    PlaybackWatch(std::unique_ptr<Timer> timer, std::function<int64_t()> position,
                  std::function<void()> onStalled);

    void Start();
    void Stop();

  private:
    void Look();

    std::unique_ptr<Timer> timer_;
    std::function<int64_t()> position_;
    std::function<void()> onStalled_;
    int64_t lastPosition_ = 0;
    int32_t stillFor_ = 0;
};

}  // namespace orvessa
