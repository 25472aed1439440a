#include "presenters/video/gstmediaplayer.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "platform/boarderror.h"

namespace orvessa {

namespace {

// playbin's GstPlayFlags, which its headers do not publish.
constexpr guint kPlayVideo = 0x1;
constexpr guint kPlayAudio = 0x2;
constexpr guint kPlaySoftVolume = 0x10;
// kVideoOutput converts and scales; playbin adds no converters of its own.
constexpr guint kPlayNativeVideo = 0x40;

constexpr const char* kNotOpen = "The device is not open.";
constexpr const char* kNoDisplay = "The media player has no display window.";
constexpr const char* kDisplayNotAWindow = "The media player's display is not a window.";

std::string TakeErrorText(GError* error, const char* fallback) {
    const std::string text = error != nullptr ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

void InitGStreamerOnce() {
    GError* error = nullptr;
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, &error)) {
        throw BoardError(TakeErrorText(error, "GStreamer cannot start."));
    }
}

std::string FileUri(const std::string& path) {
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (uri == nullptr) {
        throw BoardError(TakeErrorText(error, "The file name is not valid."));
    }
    std::string text = uri;
    g_free(uri);
    return text;
}

GstElement* MakeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element == nullptr) {
        throw BoardError(std::string("The GStreamer element ") + factory + " is not installed.");
    }
    return element;
}

GstElement* MakeVideoBin() {
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(GstMediaPlayer::kVideoOutput, TRUE, &error);
    if (bin == nullptr) {
        throw BoardError(TakeErrorText(error, "The video output cannot be built."));
    }
    g_clear_error(&error);
    return bin;
}

}  // namespace

struct GstFrameHandler {
    static GstFlowReturn OnPreroll(GstAppSink* sink, gpointer player) {
        return Draw(gst_app_sink_pull_preroll(sink), player);
    }
    static GstFlowReturn OnFrame(GstAppSink* sink, gpointer player) {
        return Draw(gst_app_sink_pull_sample(sink), player);
    }
    static GstFlowReturn Draw(GstSample* sample, gpointer player) {
        if (sample != nullptr) {
            static_cast<GstMediaPlayer*>(player)->DrawFrame(sample);
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    }
};

struct GstBusHandler {
    static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer player) {
        return static_cast<GstMediaPlayer*>(player)->OnBusMessage(message) ? GST_BUS_PASS
                                                                           : GST_BUS_DROP;
    }
};

GstMediaPlayer::GstMediaPlayer(std::unique_ptr<Timer> watchTimer)
    : watch_(
          std::move(watchTimer), [this] { return Position(); },
          // Reported like an end, by a posted notice: the handler never runs inside the
          // watch's own timer tick.
          [this] { PostNotice(playback_); }) {
    InitGStreamerOnce();
}

GstMediaPlayer::~GstMediaPlayer() {
    Close();
    delete surface_.data();
}

void GstMediaPlayer::SetDisplay(Control& window) {
    auto* widget = dynamic_cast<QWidget*>(&window);
    if (widget == nullptr) {
        throw BoardError(kDisplayNotAWindow);
    }
    display_ = widget;
}

void GstMediaPlayer::Close() {
    if (pipeline_ == nullptr) {
        return;
    }
    watch_.Stop();
    DestroyPipeline();
    painter_.Detach();
    // Whatever the old pipeline posted before it stopped now belongs to an earlier playback.
    ++playback_;
    notifying_ = false;
    atStart_ = false;
    clipSize_ = {};
    if (surface_ != nullptr) {
        surface_->hide();
    }
}

void GstMediaPlayer::Open() {
    Close();
    VideoSurface& surface = Surface();
    surface.setGeometry(SurfaceGeometry());
    surface.raise();
    // Mapped before the first frame comes, so that the sink draws it straight onto the screen;
    // a clip shown at its own size is mapped once that size is known.
    surface.setVisible(!OwnSize());
    try {
        BuildPipeline(surface.NativeWindow());
        Preroll();
        if (!HasVideo()) {
            surface.hide();
        } else if (OwnSize()) {
            ShowAtClipSize();
        }
    } catch (const BoardError&) {
        DestroyPipeline();
        painter_.Detach();
        clipSize_ = {};
        surface.hide();
        throw;
    }
}

void GstMediaPlayer::SetDisplayRect(const Bounds& rect) {
    rect_ = rect;
    if (surface_ == nullptr) {
        return;
    }
    surface_->setGeometry(SurfaceGeometry());
    if (videoSink_ != nullptr) {
        FollowSurfaceSize();
    }
}

void GstMediaPlayer::Rewind() {
    if (pipeline_ == nullptr || atStart_) {
        return;
    }
    SeekToStart();
}

void GstMediaPlayer::Play() {
    if (pipeline_ == nullptr) {
        throw BoardError(kNotOpen);
    }
    atStart_ = false;
    notifying_ = std::exchange(notifyAsked_, false);
    const uint64_t playback = ++playback_;
    if (notifying_) {
        watch_.Start();
    }
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    // An error that came before Play was tagged with an earlier playback: it ends this one.
    if (failed_) {
        PostNotice(playback);
    }
}

bool GstMediaPlayer::OnBusMessage(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            PostNotice(playback_);
            return false;
        case GST_MESSAGE_ERROR:
            failed_ = true;
            PostNotice(playback_);
            return true;
        case GST_MESSAGE_ASYNC_DONE:
            return true;
        default:
            return false;
    }
}

VideoSurface& GstMediaPlayer::Surface() {
    if (display_ == nullptr) {
        throw BoardError(kNoDisplay);
    }
    if (surface_ != nullptr && surface_->parentWidget() != display_) {
        delete surface_.data();
    }
    if (surface_ == nullptr) {
        surface_ = new VideoSurface(
            *display_, [this] { SurfaceExposed(); }, [this] { Close(); });
    }
    return *surface_;
}

void GstMediaPlayer::BuildPipeline(WId window) {
    const std::string uri = FileUri(fileName_);
    painter_.SetWindow(static_cast<uint32_t>(window));
    pipeline_ = MakeElement("playbin");
    GstElement* videoBin = MakeVideoBin();
    videoSink_ = gst_bin_get_by_name(GST_BIN(videoBin), "sink");
    // The pipeline holds the sink from here on; the pointer stays valid as long as it.
    gst_object_unref(videoSink_);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &GstFrameHandler::OnPreroll;
    callbacks.new_sample = &GstFrameHandler::OnFrame;
    gst_app_sink_set_callbacks(GST_APP_SINK(videoSink_), &callbacks, this, nullptr);
    FollowSurfaceSize();
    g_object_set(pipeline_, "uri", uri.c_str(), "video-sink", videoBin, "flags",
                 kPlayVideo | kPlayAudio | kPlaySoftVolume | kPlayNativeVideo, nullptr);
    failed_ = false;
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, &GstBusHandler::OnMessage, this, nullptr);
    gst_object_unref(bus);
}

void GstMediaPlayer::DestroyPipeline() {
    if (pipeline_ == nullptr) {
        return;
    }
    // Waits for every streaming thread: after this, nothing posts any more.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    videoSink_ = nullptr;
}

void GstMediaPlayer::Preroll() {
    const GstStateChangeReturn change = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    // A file prerolls in the background; a failure has posted its error, which the wait reads.
    if (change == GST_STATE_CHANGE_ASYNC || change == GST_STATE_CHANGE_FAILURE) {
        WaitUntilPrerolled();
    }
    atStart_ = true;
}

void GstMediaPlayer::WaitUntilPrerolled() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, static_cast<GstClockTime>(kOpenLimitSeconds) * GST_SECOND,
        static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (message == nullptr) {
        throw BoardError("The clip was not ready to play after " +
                         std::to_string(kOpenLimitSeconds) + " seconds.");
    }
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        gst_message_unref(message);
        throw BoardError(TakeErrorText(error, "The clip cannot be played."));
    }
    gst_message_unref(message);
}

void GstMediaPlayer::SeekToStart() {
    // What an earlier preroll or playback left on the bus must not answer this wait.
    GstBus* bus = gst_element_get_bus(pipeline_);
    while (GstMessage* stale = gst_bus_pop(bus)) {
        gst_message_unref(stale);
    }
    gst_object_unref(bus);
    if (!gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0)) {
        throw BoardError("The clip cannot be rewound.");
    }
    WaitUntilPrerolled();
    atStart_ = true;
}

bool GstMediaPlayer::HasVideo() const {
    gint streams = 0;
    g_object_get(pipeline_, "n-video", &streams, nullptr);
    return streams > 0;
}

QSize GstMediaPlayer::ClipSize() const {
    GstPad* pad = nullptr;
    g_signal_emit_by_name(pipeline_, "get-video-pad", 0, &pad);
    if (pad == nullptr) {
        return {};
    }
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    GstVideoInfo info;
    const bool known = caps != nullptr && gst_video_info_from_caps(&info, caps);
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    return known ? QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)) : QSize();
}

void GstMediaPlayer::ShowAtClipSize() {
    // The clip's size is known only once it has prerolled (at a stand-in size, unseen): the
    // surface takes that size and the clip prerolls again to fit it.
    clipSize_ = ClipSize();
    surface_->setGeometry(SurfaceGeometry());
    surface_->show();
    FollowSurfaceSize();
    SeekToStart();
}

bool GstMediaPlayer::OwnSize() const {
    return rect_.width <= 0 || rect_.height <= 0;
}

QRect GstMediaPlayer::SurfaceGeometry() const {
    const QSize size = OwnSize() ? clipSize_ : QSize(rect_.width, rect_.height);
    // A native window cannot be empty.
    return {QPoint(rect_.left, rect_.top), size.isEmpty() ? QSize(1, 1) : size};
}

void GstMediaPlayer::FollowSurfaceSize() {
    // The painter's connection must find the window at its new size and mapping.
    surface_->SyncWithServer();
    const qreal scale = surface_->devicePixelRatioF();
    const QSize size = surface_->size();
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT,
                            std::max(1, qRound(size.width() * scale)), "height", G_TYPE_INT,
                            std::max(1, qRound(size.height() * scale)), nullptr);
    gst_app_sink_set_caps(GST_APP_SINK(videoSink_), caps);
    gst_caps_unref(caps);
    // videoscale asks the sink for its frame size again before the next frame.
    GstPad* pad = gst_element_get_static_pad(videoSink_, "sink");
    gst_pad_push_event(pad, gst_event_new_reconfigure());
    gst_object_unref(pad);
}

void GstMediaPlayer::DrawFrame(GstSample* sample) {
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame frame;
    if (caps == nullptr || buffer == nullptr || !gst_video_info_from_caps(&info, caps) ||
        !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
        return;
    }
    painter_.Paint(static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                   GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), GST_VIDEO_FRAME_WIDTH(&frame),
                   GST_VIDEO_FRAME_HEIGHT(&frame));
    gst_video_frame_unmap(&frame);
}

void GstMediaPlayer::SurfaceExposed() {
    if (pipeline_ != nullptr) {
        painter_.Repaint();
    }
}

int64_t GstMediaPlayer::Position() const {
    gint64 position = 0;
    if (pipeline_ != nullptr) {
        gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position);
    }
    return position;
}

void GstMediaPlayer::PostNotice(uint64_t playback) {
    QMetaObject::invokeMethod(
        &noticeReceiver_, [this, playback] { DeliverNotice(playback); }, Qt::QueuedConnection);
}

void GstMediaPlayer::DeliverNotice(uint64_t playback) {
    if (playback != playback_ || !notifying_) {
        return;
    }
    notifying_ = false;
    ++playback_;
    watch_.Stop();
    // A copy: the handler may close this clip, open the next one or set another handler.
    const std::function<void()> handler = onNotify_;
    if (handler) {
        handler();
    }
}

}  // namespace orvessa
