#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/controls.h"

namespace orvessa {

// The built-in media player: one clip at a time, drawn into a display window. Its own button
// bar is never shown.
class MediaPlayer {
  public:
    virtual ~MediaPlayer() = default;

    // The window the clip is drawn into; remembered until a clip is opened.
    virtual void SetDisplay(Control& window) = 0;
    // Closes the open clip, if any, and waits for it; no notification results.
    virtual void Close() = 0;
    // The file the next Open opens.
    virtual void SetFileName(const std::string& path) = 0;
    // Opens the clip and waits, bounded, until it is ready to play. Throws BoardError with the
    // decoder's own text ("Could not determine type of stream.") when it cannot be played.
    virtual void Open() = 0;
    // Where the clip is drawn in the display window; width and height 0 mean the clip's own
    // size. The clip is stretched to the rectangle, proportions not kept.
    virtual void SetDisplayRect(const Bounds& rect) = 0;
    // Seeks to the start and waits.
    virtual void Rewind() = 0;
    // Asks for a completion notification for the next Play.
    virtual void SetNotify(bool notify) = 0;
    // Starts playing from the current position and returns at once. With a notification asked
    // for, OnNotify fires exactly once for this playback, on the window's thread: at the end
    // of the clip, on an error while playing, or when it makes no progress for too long.
    virtual void Play() = 0;
    virtual void SetOnNotify(std::function<void()> handler) = 0;
};

}  // namespace orvessa
