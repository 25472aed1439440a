#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// xcb's own declarations of its types; its headers stay out of the painter's users.
typedef struct xcb_connection_t xcb_connection_t;

namespace orvessa {

// Puts 32-bit BGRx frames onto an X window through a connection of its own, by shared memory
// where the server offers it. The shared image outlives frames and clips: a server maps a
// fresh segment slowly on its first use, which would otherwise delay every clip's first frame.
// Every call may come from any thread.
class FramePainter {
  public:
    FramePainter() = default;
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Frames go to this window from now on, and an earlier frame is forgotten. Throws a
    // BoardError when the display cannot be reached or its pixels are not 32-bit BGRx.
    void SetWindow(uint32_t window);
    // Forgets the window and the last frame: nothing is drawn until the next SetWindow.
    void Detach();
    // Draws the frame at the window's top left and returns once the server has drawn it.
    void Paint(const uint8_t* pixels, int stride, int width, int height);
    // Draws the last frame again, after the window lost its picture.
    void Repaint();

  private:
    void Connect();
    void CheckPixelFormat(uint32_t window);
    // Room for a frame of bytes, shared with the server where it can share.
    uint8_t* ImageOfSize(size_t bytes);
    bool ShareImage(size_t bytes);
    void ReleaseSharedImage();
    void Put();
    void PutInStrips();
    void WaitForServer();

    std::mutex mutex_;
    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
    uint32_t graphicsContext_ = 0;
    uint8_t depth_ = 0;
    bool sharingFailed_ = false;
    // The last frame, tightly packed (stride width * 4): in the shared segment, or in
    // ownImage_ where the server cannot share.
    uint8_t* sharedImage_ = nullptr;
    size_t sharedCapacity_ = 0;
    uint32_t segment_ = 0;
    std::vector<uint8_t> ownImage_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace orvessa
