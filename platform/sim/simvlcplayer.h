#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/playbackwatch.h"
#include "platform/sim/simcontrols.h"
#include "platform/sim/simmediaplayer.h"
#include "platform/sim/virtualclock.h"
#include "platform/vlcplayer.h"

namespace orvessa::sim {

// VLC's control on the virtual clock: plays the scripted clip of each URL (an unscripted one
// for 1000 ms; a clip that fails to open reports its end at once, as VLC's error does) and
// records what it is asked. The end travels as a posted message, as the real one's.
class SimVLCPlayer : public SimControl, public VLCPlayer {
  public:
    // The clips, by URL, may be scripted before and while the player exists.
    SimVLCPlayer(VirtualClock& clock, const SimClips& clips);

    void SetBranding(bool branding) override;
    void SetToolbar(bool toolbar) override;
    void PlaylistStop() override;
    void PlaylistClear() override;
    int PlaylistAdd(const std::string& url) override;
    void PlaylistPlay() override;
    void SetOnMediaPlayerEndReached(std::function<void()> handler) override;
    void SetBounds(const Bounds& bounds) override;
    void Show() override;

    // Every operation asked for, in order ("Branding 0", "Bounds 0,0,1920,1080", "Add URL").
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<std::string>& Playlist() const { return playlist_; }
    bool Playing() const { return playing_; }
    int Ends() const { return ends_; }

  private:
    int64_t Position() const;
    void End(uint64_t playback);

    VirtualClock& clock_;
    const SimClips& clips_;
    std::unique_ptr<SimTimer> endTimer_;
    PlaybackWatch watch_;
    std::function<void()> onEndReached_;
    std::vector<std::string> calls_;
    std::vector<std::string> playlist_;
    SimClip clip_;
    bool playing_ = false;
    int64_t playStartedAt_ = 0;
    // Each play and stop moves it on, so an end of an earlier clip is dropped.
    uint64_t playback_ = 0;
    int ends_ = 0;
};

}  // namespace orvessa::sim
