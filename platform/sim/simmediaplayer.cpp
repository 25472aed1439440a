/*
 * Plays scripted clips on the virtual clock: Play arms a posted immediate end or an end timer,
 * plus a watch fed by Position. Each of these reaches End, which stops both and posts the notice,
 * and a counter advanced by Play and Close voids stale ones.
 */
#include "platform/sim/simmediaplayer.h"

#include <algorithm>
#include <utility>

#include "platform/boarderror.h"

namespace orvessa::sim {

SimMediaPlayer::SimMediaPlayer(VirtualClock& clock, const SimClips& clips)
    : clock_(clock),
      clips_(clips),
      endTimer_(std::make_unique<SimTimer>(clock, 0, false)),
      watch_(
          std::make_unique<SimTimer>(clock, 0, false), [this] { return Position(); },
          [this] { End(playback_); }) {
    endTimer_->SetOnTimer([this] { End(playback_); });
}

void SimMediaPlayer::SetDisplay(Control& window) {
    calls_.push_back("Display");
    display_ = &window;
}

void SimMediaPlayer::Close() {
    calls_.push_back("Close");
    if (!open_) {
        return;
    }
    // Moving the counter on drops any end or notice already posted for this playback.
    ++playback_;
    endTimer_->SetEnabled(false);
    watch_.Stop();
    open_ = false;
    playing_ = false;
}

void SimMediaPlayer::SetFileName(const std::string& path) {
    calls_.push_back("FileName " + path);
    fileName_ = path;
}

void SimMediaPlayer::Open() {
    calls_.push_back("Open");
    const auto scripted = clips_.find(fileName_);
    // An unscripted path gets the default clip, which ends after 1000 ms.
    clip_ = scripted == clips_.end() ? SimClip{} : scripted->second;
    if (!clip_.openError.empty()) {
        throw BoardError(clip_.openError);
    }
    open_ = true;
}

void SimMediaPlayer::SetDisplayRect(const Bounds& rect) {
    calls_.push_back("DisplayRect " + std::to_string(rect.left) + "," + std::to_string(rect.top) +
                     "," + std::to_string(rect.width) + "," + std::to_string(rect.height));
}

void SimMediaPlayer::Rewind() {
    calls_.push_back("Rewind");
}

void SimMediaPlayer::SetNotify(bool notify) {
    calls_.push_back(notify ? "Notify" : "NoNotify");
    notify_ = notify;
}

void SimMediaPlayer::Play() {
    calls_.push_back("Play");
    if (!open_) {
        throw BoardError("The device is not open.");
    }
    playing_ = true;
    playStartedAt_ = clock_.ElapsedMs();
    // A notification asked for belongs to this playback only.
    notifyThisPlayback_ = std::exchange(notify_, false);
    const uint64_t playback = ++playback_;
    // Posted, not called, so an instant end arrives at the next message processing, after Play
    // returns.
    if (clip_.endsAfterMs == 0) {
        clock_.Post([this, playback] { End(playback); });
    } else if (clip_.endsAfterMs > 0) {
        endTimer_->SetInterval(static_cast<int32_t>(clip_.endsAfterMs));
        endTimer_->SetEnabled(true);
    }
    watch_.Start();
}

int64_t SimMediaPlayer::Position() const {
    // After an end the position freezes: played at 2000 and ended at 3000, it stays 1000; a stall
    // at 500 caps it at 500.
    const int64_t played = (playing_ ? clock_.ElapsedMs() : endedAt_) - playStartedAt_;
    return clip_.stallsAtMs < 0 ? played : std::min(played, clip_.stallsAtMs);
}

void SimMediaPlayer::End(uint64_t playback) {
    // The timer, the watch and a posted end may all arrive; only the first for the current
    // playback acts.
    if (playback != playback_ || !playing_) {
        return;
    }
    endTimer_->SetEnabled(false);
    watch_.Stop();
    endedAt_ = clock_.ElapsedMs();
    playing_ = false;
    if (!notifyThisPlayback_) {
        return;
    }
    // The notice travels as a message, as the real player's does.
    clock_.Post([this, playback] {
        // Checked again on delivery: a Close or Play in between drops the notice.
        if (playback == playback_ && onNotify_) {
            ++notifications_;
            onNotify_();
        }
    });
}

}  // namespace orvessa::sim
