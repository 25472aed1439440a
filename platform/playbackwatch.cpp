/*
 * Polls a position callback on a timer. Each look that finds the same position adds kLookEveryMs
 * to a running still time, and any change resets it to 0.
 */
#include "platform/playbackwatch.h"

namespace orvessa {

PlaybackWatch::PlaybackWatch(std::unique_ptr<Timer> timer, std::function<int64_t()> position,
                             std::function<void()> onStalled)
    : timer_(std::move(timer)), position_(std::move(position)), onStalled_(std::move(onStalled)) {
    // The watch stays idle until Start.
    timer_->SetEnabled(false);
    timer_->SetInterval(kLookEveryMs);
    timer_->SetOnTimer([this] { Look(); });
}

void PlaybackWatch::Start() {
    // Start takes a fresh baseline, so time spent stopped never counts as stalled.
    lastPosition_ = position_();
    stillFor_ = 0;
    timer_->SetEnabled(true);
}

void PlaybackWatch::Stop() {
    timer_->SetEnabled(false);
}

void PlaybackWatch::Look() {
    const int64_t position = position_();
    if (position != lastPosition_) {
        lastPosition_ = position;
        stillFor_ = 0;
        return;
    }
    stillFor_ += kLookEveryMs;
    // At 1000 and 10000, ten unchanged looks in a row reach the limit.
    if (stillFor_ >= kStallLimitMs) {
        // Stopping before the callback runs is what makes it fire only once per Start.
        Stop();
        onStalled_();
    }
}

}  // namespace orvessa
