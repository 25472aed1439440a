#pragma once

#include <QPaintEngine>
#include <QWidget>
#include <functional>

namespace orvessa {

// The native child window a clip's frames are drawn into. Qt never paints it: between frames
// it shows what the X server last drew there.
class VideoSurface : public QWidget {
  public:
    // onExposed runs whenever the window needs its picture again (mapped, uncovered,
    // resized); onGone runs first thing when the window is destroyed, while it still exists.
    VideoSurface(QWidget& display, std::function<void()> onExposed, std::function<void()> onGone);
    ~VideoSurface() override;
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    QPaintEngine* paintEngine() const override { return nullptr; }

    // The window's X id, for another X connection (the frame painter's) to draw into. The X server
    // has the window, its size and its mapping when this returns.
    WId NativeWindow();
    // Waits until the X server has carried out what Qt asked of this window so far, so that
    // the painter's own connection sees the window as it now is.
    void SyncWithServer();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> onExposed_;
    std::function<void()> onGone_;
};

}  // namespace orvessa
