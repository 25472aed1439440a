#pragma once

#include <QObject>
#include <QPaintEngine>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/playbackwatch.h"
#include "platform/qt/qtcontrols.h"
#include "platform/timer.h"
#include "platform/vlcplayer.h"
#include "presenters/vlc/libvlc.h"

namespace orvessa {

// The native child window VLC draws into; Qt never paints it.
class VLCSurface : public QWidget {
  public:
    explicit VLCSurface(QWidget* parent);
    QPaintEngine* paintEngine() const override { return nullptr; }
};

// VLC's player in a native child window of the main window. VLC reports the end on a thread
// of its own; the end reaches the handler later, on the window's thread, so that the handler
// may stop the player and start the next clip.
class QtVLCPlayer : public qt::QtChild<VLCSurface, VLCPlayer> {
  public:
    // watchTimer drives the watch that ends a clip which stops making progress.
    QtVLCPlayer(QWidget* window, const LibVlc& vlc, std::unique_ptr<Timer> watchTimer);
    ~QtVLCPlayer() override;
    QtVLCPlayer(const QtVLCPlayer&) = delete;
    QtVLCPlayer& operator=(const QtVLCPlayer&) = delete;

    // libVLC draws neither branding nor a tool bar: both are always off.
    void SetBranding(bool) override {}
    void SetToolbar(bool) override {}
    void SetBounds(const Bounds& bounds) override;
    void PlaylistStop() override;
    void PlaylistClear() override { playlist_.clear(); }
    int PlaylistAdd(const std::string& url) override;
    void PlaylistPlay() override;
    void SetOnMediaPlayerEndReached(std::function<void()> handler) override {
        onEndReached_ = std::move(handler);
    }

  private:
    // Runs on a thread of VLC's: only posts.
    static void OnPlayerEvent(const libvlc_event_t* event, void* player);
    void PostEnd(uint64_t playback);
    void DeliverEnd(uint64_t playback);
    void StretchToWindow();

    const LibVlc::Functions& api_;
    libvlc_instance_t* instance_;
    libvlc_media_player_t* player_;
    std::vector<std::string> playlist_;
    bool playing_ = false;
    // Each play and stop moves it on; an end of an earlier clip is dropped.
    std::atomic<uint64_t> playback_ = 0;
    PlaybackWatch watch_;
    std::function<void()> onEndReached_;
    // Lives on the window's thread: ends posted to it run there, and die with the player.
    QObject endReceiver_;
};

}  // namespace orvessa
