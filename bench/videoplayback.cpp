// How fast a clip shows and what playing it costs, on a 1920x1080 display and a sound server of
// our own. First frame: from asking for a clip (Open, Rewind, Play; the file shown before, so
// warm) to its first frame on screen, against GStreamer's own preroll of the same file in the
// same run (a playbin into fakesinks brought to PAUSED). Playback: the share of one core the
// process uses while a 1080p30 H.264 clip plays over the whole display, against GStreamer
// decoding the same clip in real time into fakesinks. Ratios, not times, are the result.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gst/gst.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/qt/qtcontrols.h"
#include "platform/qt/qttimer.h"
#include "presenters/video/gstmediaplayer.h"
#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/support/clips.h"
#include "tests/support/tempfolder.h"

// Last: the X11 headers define macros (None, Status) that Qt's headers also use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr double kClipSeconds = 10.0;
constexpr int kRuns = 11;
constexpr double kMaxFirstFrameMs = 100.0;
constexpr double kMaxOfPreroll = 1.3;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

// Reads the display's middle row through a connection of its own, as a viewer would see it.
class ScreenRow {
  public:
    explicit ScreenRow(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~ScreenRow() { XCloseDisplay(display_); }
    ScreenRow(const ScreenRow&) = delete;
    ScreenRow& operator=(const ScreenRow&) = delete;

    // True when every pixel of the row is black (blackIs) or none is (!blackIs).
    bool AllBlack(bool blackIs) {
        XImage* row = XGetImage(display_, DefaultRootWindow(display_), 0, kHeight / 2, kWidth, 1,
                                AllPlanes, ZPixmap);
        bool all = row != nullptr;
        for (int x = 0; all && x < kWidth; x += 8) {
            const bool black = (XGetPixel(row, x, 0) & 0xF0F0F0u) == 0;
            all = black == blackIs;
        }
        if (row != nullptr) {
            XDestroyImage(row);
        }
        return all;
    }

  private:
    Display* display_;
};

void ProcessUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents();
        usleep(1000);
    }
}

// Our player: asks for the clip and waits until its first frame covers the middle row.
double OurFirstFrame(orvessa::MediaPlayer& player, ScreenRow& screen, const std::string& path) {
    player.Close();
    ProcessUntil([&] { return screen.AllBlack(true); });
    const Clock::time_point start = Clock::now();
    player.SetFileName(path);
    player.Open();
    player.Rewind();
    player.Play();
    ProcessUntil([&] { return screen.AllBlack(false); });
    return MillisecondsSince(start);
}

GstElement* Playbin(const std::string& path, GstElement* videoSink, bool sync) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* audioSink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(audioSink, "sync", sync, nullptr);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    g_object_set(playbin, "uri", uri, "video-sink", videoSink, "audio-sink", audioSink, nullptr);
    g_free(uri);
    return playbin;
}

GstElement* PlaybinIntoFakeSinks(const std::string& path, bool sync) {
    GstElement* videoSink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(videoSink, "sync", sync, nullptr);
    return Playbin(path, videoSink, sync);
}

double PrerollMilliseconds(GstElement* playbin, Clock::time_point start) {
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    gst_element_get_state(playbin, nullptr, nullptr, GST_CLOCK_TIME_NONE);
    const double milliseconds = MillisecondsSince(start);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return milliseconds;
}

// The reference: GStreamer alone, from building the pipeline to its first frame decoded.
double GStreamerPreroll(const std::string& path) {
    const Clock::time_point start = Clock::now();
    return PrerollMilliseconds(PlaybinIntoFakeSinks(path, false), start);
}

// For information: GStreamer alone drawing the first frame with its own X sink, into a window
// the sink makes itself. Beyond the preroll it converts the frame into fresh shared memory,
// which the X server then maps on first use: the cost our painter's lasting image avoids.
double GStreamerFirstFrameDrawn(const std::string& path) {
    const Clock::time_point start = Clock::now();
    GstElement* output = gst_parse_bin_from_description(
        "videoconvert n-threads=0 ! videoscale ! ximagesink force-aspect-ratio=false", TRUE,
        nullptr);
    return PrerollMilliseconds(Playbin(path, output, false), start);
}

struct CpuUse {
    double share;
    double seconds;
};

CpuUse MeasureCpu(const std::function<void()>& play) {
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    play();
    const double wall = MillisecondsSince(start) / 1000.0;
    return {(CpuSeconds() - cpuBefore) / wall, wall};
}

CpuUse OurPlayback(orvessa::MediaPlayer& player, const std::string& path) {
    player.Close();
    player.SetFileName(path);
    player.Open();
    player.Rewind();
    bool over = false;
    player.SetOnNotify([&over] { over = true; });
    player.SetNotify(true);
    return MeasureCpu([&] {
        player.Play();
        while (!over) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

CpuUse GStreamerPlayback(const std::string& path) {
    GstElement* playbin = PlaybinIntoFakeSinks(path, true);
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    gst_element_get_state(playbin, nullptr, nullptr, GST_CLOCK_TIME_NONE);
    GstBus* bus = gst_element_get_bus(playbin);
    const CpuUse use = MeasureCpu([&] {
        gst_element_set_state(playbin, GST_STATE_PLAYING);
        GstMessage* end = gst_bus_timed_pop_filtered(
            bus, GST_CLOCK_TIME_NONE,
            static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_message_unref(end);
    });
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return use;
}

}  // namespace

int main() {
    orvessa::e2e::XvfbServer xvfb({"1920x1080x24"});
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    // A sound server of our own, as every desktop runs one: the clips' sound goes there.
    orvessa::testing::TempFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    unsetenv("PULSE_SERVER");
    const orvessa::e2e::PulseAudioDaemon sound(runtime.Path());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "video_playback_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    orvessa::testing::TempFolder folder;
    const std::string clip = (folder.Path() / "pattern.mp4").string();
    std::printf("Writing a %dx%d %d fps H.264 clip of %.0f s...\n", kWidth, kHeight,
                kFramesPerSecond, kClipSeconds);
    orvessa::testing::WritePatternClip(clip, kWidth, kHeight, kFramesPerSecond, kClipSeconds);

    orvessa::qt::QtChild<QWidget, orvessa::Control> window(nullptr);
    QPalette black;
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    window.setGeometry(0, 0, kWidth, kHeight);
    window.show();
    ScreenRow screen(xvfb.Display());
    ProcessUntil([&] { return screen.AllBlack(true); });

    orvessa::GstMediaPlayer player(std::make_unique<orvessa::qt::QtTimer>(0, false));
    player.SetDisplay(window);
    player.SetDisplayRect({0, 0, kWidth, kHeight});

    // The first showing loads GStreamer's plug-ins and opens the X connections: the board
    // pays it once.
    const double coldFirstFrame = OurFirstFrame(player, screen, clip);
    GStreamerPreroll(clip);
    GStreamerFirstFrameDrawn(clip);
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> drawnByGStreamer;
    for (int round = 0; round < kRuns; ++round) {
        reference.push_back(GStreamerPreroll(clip));
        drawnByGStreamer.push_back(GStreamerFirstFrameDrawn(clip));
        ours.push_back(OurFirstFrame(player, screen, clip));
    }
    const double ourMedian = Median(ours);
    const double referenceMedian = Median(reference);
    const double drawnMedian = Median(drawnByGStreamer);
    const double ofPreroll = ourMedian / referenceMedian;
    const bool fastEnough = ourMedian <= kMaxFirstFrameMs;
    const bool closeToPreroll = ofPreroll <= kMaxOfPreroll;
    std::printf(
        "\nFirst frame on screen, %dx%d clip on a %dx%d display; median of %d runs\n"
        "  cold (first clip of the process): %6.1f ms\n"
        "  warm:                             %6.1f ms  (goal <= %.0f ms: %s)\n"
        "  GStreamer's own preroll:          %6.1f ms\n"
        "  ours / preroll:                   %6.2fx    (goal <= %.1fx: %s)\n"
        "  GStreamer's ximagesink alone:     %6.1f ms  (its own window)\n"
        "  ours / ximagesink alone:          %6.2fx    (for information)\n",
        kWidth, kHeight, kWidth, kHeight, kRuns, coldFirstFrame, ourMedian, kMaxFirstFrameMs,
        Verdict(fastEnough), referenceMedian, ofPreroll, kMaxOfPreroll, Verdict(closeToPreroll),
        drawnMedian, ourMedian / drawnMedian);

    const CpuUse ourPlayback = OurPlayback(player, clip);
    player.Close();
    const CpuUse decodeOnly = GStreamerPlayback(clip);
    std::printf(
        "\nPlayback of the %.0f s clip over the whole display (sound to the sound server)\n"
        "  ours:                       %5.1f%% of one core over %.1f s\n"
        "  GStreamer decoding alone:   %5.1f%% of one core over %.1f s\n"
        "  ours / decoding alone:      %5.2fx (for information: converting and drawing "
        "1080p frames)\n",
        kClipSeconds, 100 * ourPlayback.share, ourPlayback.seconds, 100 * decodeOnly.share,
        decodeOnly.seconds, ourPlayback.share / decodeOnly.share);
    std::printf("\nVideo goals: %s\n", fastEnough && closeToPreroll ? "all met" : "NOT ALL MET");
    return 0;
}
