#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"

namespace orvessa {

// VLC's player control: a child window over the main window that plays the one clip of its
// playlist. Created at the first VLC clip and kept for the rest of the run.
class VLCPlayer : public virtual Control {
  public:
    // Neither VLC's branding nor its tool bar is ever shown when these are off.
    virtual void SetBranding(bool branding) = 0;
    virtual void SetToolbar(bool toolbar) = 0;
    // Stops whatever is playing; no end is reported for it.
    virtual void PlaylistStop() = 0;
    virtual void PlaylistClear() = 0;
    // Appends the clip at url and returns its item number.
    virtual int PlaylistAdd(const std::string& url) = 0;
    // Starts the playlist and returns at once. The end handler then runs once, on the
    // window's thread: when the clip has played to its end, when VLC cannot play it, or when
    // it makes no progress for too long.
    virtual void PlaylistPlay() = 0;
    virtual void SetOnMediaPlayerEndReached(std::function<void()> handler) = 0;
};

}  // namespace orvessa
