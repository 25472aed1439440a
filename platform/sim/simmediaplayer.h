#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/mediaplayer.h"
#include "platform/playbackwatch.h"
#include "platform/sim/virtualclock.h"

namespace orvessa::sim {

// What a clip does in the simulated player.
struct SimClip {
    static SimClip EndingAfter(int64_t ms) { return {"", ms, -1}; }
    // Plays on and on, making progress all the while.
    static SimClip Endless() { return {"", -1, -1}; }
    static SimClip FailingToOpen(std::string text) { return {std::move(text), -1, -1}; }
    // Plays until this position, then makes no more progress and never ends.
    static SimClip StallingAt(int64_t ms) { return {"", -1, ms}; }

    // Open fails with this text when it is not empty.
    std::string openError;
    // The clip ends (or fails while playing) this long after Play; 0 at once, -1 never.
    int64_t endsAfterMs = 1000;
    int64_t stallsAtMs = -1;
};

// What each clip does, by path; an unscripted clip plays for 1000 ms.
using SimClips = std::map<std::string, SimClip>;

// A media player on the virtual clock that plays scripted clips and records what it is asked.
// Its completion notification is posted, as the real one's, and so arrives at the next
// message processing; it comes once per playback.
class SimMediaPlayer : public MediaPlayer {
  public:
    // The clips may be scripted before and while the player exists.
    SimMediaPlayer(VirtualClock& clock, const SimClips& clips);

    void SetDisplay(Control& window) override;
    void Close() override;
    void SetFileName(const std::string& path) override;
    void Open() override;
    void SetDisplayRect(const Bounds& rect) override;
    void Rewind() override;
    void SetNotify(bool notify) override;
    void Play() override;
    void SetOnNotify(std::function<void()> handler) override { onNotify_ = std::move(handler); }

    // Every operation asked for, in order ("Open", "FileName PATH", "DisplayRect 0,0,1920,1080").
    const std::vector<std::string>& Calls() const { return calls_; }
    const Control* Display() const { return display_; }
    bool IsOpen() const { return open_; }
    bool Playing() const { return playing_; }
    const std::string& FileName() const { return fileName_; }
    int Notifications() const { return notifications_; }

  private:
    int64_t Position() const;
    void End(uint64_t playback);

    VirtualClock& clock_;
    const SimClips& clips_;
    std::unique_ptr<SimTimer> endTimer_;
    PlaybackWatch watch_;
    std::function<void()> onNotify_;
    std::vector<std::string> calls_;
    Control* display_ = nullptr;
    std::string fileName_;
    SimClip clip_;
    bool open_ = false;
    bool playing_ = false;
    bool notify_ = false;
    bool notifyThisPlayback_ = false;
    int64_t playStartedAt_ = 0;
    int64_t endedAt_ = 0;
    // Each playback and each close moves it on, so a notice of an earlier one is dropped.
    uint64_t playback_ = 0;
    int notifications_ = 0;
};

}  // namespace orvessa::sim
