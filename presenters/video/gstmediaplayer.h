#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/mediaplayer.h"
#include "platform/playbackwatch.h"
#include "platform/timer.h"
#include "presenters/video/framepainter.h"
#include "presenters/video/videosurface.h"

// GStreamer's own declarations of its types; its headers stay out of the player's users.
typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;
typedef struct _GstSample GstSample;

namespace orvessa {

// The built-in media player on GStreamer's playbin. Each Open builds a fresh pipeline whose
// frames the painter draws into a native child window of the display window; Close takes it
// down. Everything here runs on the window's thread except the bus handler, which only posts
// notices to that thread, and the frame handler, which only draws.
class GstMediaPlayer : public MediaPlayer {
  public:
    // Long enough for a clip on a slow share; a clip that takes longer is reported as failed.
    static constexpr int kOpenLimitSeconds = 10;
    // The video output of every pipeline: frames are converted and scaled to the surface's
    // size, whatever the clip's proportions, then handed to the painter at their time. Late
    // frames are dropped as a video sink would. Converting a full-screen frame on every core
    // brings a clip's first frame sooner.
    static constexpr const char* kVideoOutput =
        "videoconvert n-threads=0 ! videoscale add-borders=false ! "
        "appsink name=sink qos=true max-lateness=20000000";

    // watchTimer drives the watch that ends a playback which stops making progress.
    explicit GstMediaPlayer(std::unique_ptr<Timer> watchTimer);
    ~GstMediaPlayer() override;
    GstMediaPlayer(const GstMediaPlayer&) = delete;
    GstMediaPlayer& operator=(const GstMediaPlayer&) = delete;

    void SetDisplay(Control& window) override;
    void Close() override;
    void SetFileName(const std::string& path) override { fileName_ = path; }
    void Open() override;
    void SetDisplayRect(const Bounds& rect) override;
    void Rewind() override;
    void SetNotify(bool notify) override { notifyAsked_ = notify; }
    void Play() override;
    void SetOnNotify(std::function<void()> handler) override { onNotify_ = std::move(handler); }

  private:
    friend struct GstBusHandler;
    friend struct GstFrameHandler;

    // Runs on whichever thread posts the message; true keeps it on the bus for a waiting Open
    // or Rewind.
    bool OnBusMessage(GstMessage* message);
    VideoSurface& Surface();
    void BuildPipeline(WId window);
    void DestroyPipeline();
    // Brings the new pipeline to its first frame, waiting as WaitUntilPrerolled does.
    void Preroll();
    // Waits, bounded, until the pipeline has its first frame or fails; throws on a failure or
    // on the time-out.
    void WaitUntilPrerolled();
    void SeekToStart();
    bool HasVideo() const;
    QSize ClipSize() const;
    void ShowAtClipSize();
    // Width or height 0 in the display rectangle: the clip is shown at its own size.
    bool OwnSize() const;
    QRect SurfaceGeometry() const;
    // Asks the video output for frames of the surface's size.
    void FollowSurfaceSize();
    // Runs on a streaming thread.
    void DrawFrame(GstSample* sample);
    void SurfaceExposed();
    int64_t Position() const;
    // Called from any thread: the window's thread gets the notice later.
    void PostNotice(uint64_t playback);
    void DeliverNotice(uint64_t playback);

    QPointer<QWidget> display_;
    QPointer<VideoSurface> surface_;
    FramePainter painter_;
    Bounds rect_;
    std::string fileName_;
    GstElement* pipeline_ = nullptr;
    // The appsink inside the pipeline's video bin; the pipeline holds it.
    GstElement* videoSink_ = nullptr;
    // Known once a clip with video has prerolled.
    QSize clipSize_;
    // Freshly opened or rewound: a Rewind before Play has nothing to do.
    bool atStart_ = false;
    bool notifyAsked_ = false;
    bool notifying_ = false;
    // Each Play, Close and delivered notice moves it on; a notice tagged with an earlier value
    // belongs to a playback that is over and is dropped.
    std::atomic<uint64_t> playback_ = 0;
    std::atomic<bool> failed_ = false;
    PlaybackWatch watch_;
    std::function<void()> onNotify_;
    // Lives on the window's thread: notices posted to it run there, and die with the player.
    QObject noticeReceiver_;
};

}  // namespace orvessa
