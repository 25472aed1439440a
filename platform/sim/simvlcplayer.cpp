/*
 * VLC's simulated control follows the media player's pattern: playing the playlist's front URL
 * arms a posted end or an end timer, plus a watch. End stops both and posts the end notice, and a
 * counter advanced by each play and stop voids stale ends.
 */
#include "platform/sim/simvlcplayer.h"

#include <algorithm>
#include <utility>

namespace orvessa::sim {

SimVLCPlayer::SimVLCPlayer(VirtualClock& clock, const SimClips& clips)
    : SimControl(false),
      clock_(clock),
      clips_(clips),
      endTimer_(std::make_unique<SimTimer>(clock, 0, false)),
      watch_(
          std::make_unique<SimTimer>(clock, 0, false), [this] { return Position(); },
          [this] { End(playback_); }) {
    endTimer_->SetOnTimer([this] { End(playback_); });
}

void SimVLCPlayer::SetBranding(bool branding) {
    calls_.push_back(std::string("Branding ") + (branding ? "1" : "0"));
}

void SimVLCPlayer::SetToolbar(bool toolbar) {
    calls_.push_back(std::string("Toolbar ") + (toolbar ? "1" : "0"));
}

void SimVLCPlayer::SetBounds(const Bounds& bounds) {
    calls_.push_back("Bounds " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) +
                     "," + std::to_string(bounds.width) + "," + std::to_string(bounds.height));
    SimControl::SetBounds(bounds);
}

void SimVLCPlayer::Show() {
    calls_.push_back("Show");
    SimControl::Show();
}

void SimVLCPlayer::PlaylistStop() {
    calls_.push_back("Stop");
    // Advances the counter even when idle, so an end posted earlier is dropped.
    ++playback_;
    endTimer_->SetEnabled(false);
    watch_.Stop();
    playing_ = false;
}

void SimVLCPlayer::PlaylistClear() {
    calls_.push_back("Clear");
    playlist_.clear();
}

int SimVLCPlayer::PlaylistAdd(const std::string& url) {
    calls_.push_back("Add " + url);
    playlist_.push_back(url);
    // Returns the new entry's index: 0 for the first URL added after a clear.
    return static_cast<int>(playlist_.size()) - 1;
}

void SimVLCPlayer::PlaylistPlay() {
    calls_.push_back("Play");
    // An empty playlist records the call and plays nothing.
    if (playlist_.empty()) {
        return;
    }
    // Only the front URL plays; later entries are listed but never played.
    const auto scripted = clips_.find(playlist_.front());
    clip_ = scripted == clips_.end() ? SimClip{} : scripted->second;
    playing_ = true;
    playStartedAt_ = clock_.ElapsedMs();
    const uint64_t playback = ++playback_;
    // An open error ends at once by a posted message, instead of throwing as the media player
    // does.
    if (clip_.endsAfterMs == 0 || !clip_.openError.empty()) {
        clock_.Post([this, playback] { End(playback); });
    } else if (clip_.endsAfterMs > 0) {
        endTimer_->SetInterval(static_cast<int32_t>(clip_.endsAfterMs));
        endTimer_->SetEnabled(true);
    }
    watch_.Start();
}

void SimVLCPlayer::SetOnMediaPlayerEndReached(std::function<void()> handler) {
    onEndReached_ = std::move(handler);
}

int64_t SimVLCPlayer::Position() const {
    // Counts from the start even after an end: 1200 ms after play, with a stall at 500, it gives
    // 500.
    const int64_t played = clock_.ElapsedMs() - playStartedAt_;
    return clip_.stallsAtMs < 0 ? played : std::min(played, clip_.stallsAtMs);
}

void SimVLCPlayer::End(uint64_t playback) {
    if (playback != playback_ || !playing_) {
        return;
    }
    endTimer_->SetEnabled(false);
    watch_.Stop();
    playing_ = false;
    clock_.Post([this, playback] {
        // Rechecked on delivery, so a stop or a new play in between drops it.
        if (playback == playback_ && onEndReached_) {
            ++ends_;
            onEndReached_();
        }
    });
}

}  // namespace orvessa::sim
