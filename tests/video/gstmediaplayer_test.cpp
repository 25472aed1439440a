// The real media player on its own X server: clips made at test time, one colour each, checked
// by pixel; notices counted as the window's thread receives them.
#include "presenters/video/gstmediaplayer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/boarderror.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qttimer.h"
#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/e2e/support/x11screen.h"
#include "tests/support/clips.h"
#include "tests/support/tempfolder.h"
#include "tests/support/waituntil.h"

namespace orvessa {
namespace {

using namespace std::chrono_literals;
using e2e::CloseTo;
using e2e::ScreenImage;
using testing::ClipTracks;
using testing::WriteSolidClip;

// Colours as 0xRRGGBB, compared through CloseTo and not for exact equality.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xE00000;
constexpr uint32_t kGreen = 0x00C000;
constexpr uint32_t kBlue = 0x0000E0;
// The display window and its default display rectangle span this size.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Every clip Clip writes lasts this long, passed on as 1.0 seconds.
constexpr auto kClipLength = 1000ms;
// The end of a clip is noticed within this time after its length: the sound server plays out
// what it holds (the test server's null sink holds 2 s) and the notice waits for the window's
// thread.
constexpr auto kNoticeSlack = 5s;

// One X server and one application for every test of the process: Qt allows one application
// per process, and the video sink finds the server through DISPLAY as Qt does.
class TestDisplay {
  public:
    // Built on first use and kept until the process ends, so all tests share one X server and one
    // QApplication.
    static TestDisplay& Get() {
        static TestDisplay display;
        return display;
    }
    const std::string& Name() const { return xvfb_.Display(); }

  private:
    TestDisplay() {
        // DISPLAY and the Qt platform are set before QApplication is built, since it reads them at
        // construction.
        setenv("DISPLAY", xvfb_.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }

    e2e::XvfbServer xvfb_;
    // QApplication keeps a reference to argc and uses argv, so both live as long as it does; name_
    // holds 11 letters plus the NUL.
    int argc_ = 1;
    char name_[12] = "video_tests";
    char* argv_[2] = {name_, nullptr};
    // Declared last, so the application is destroyed before the X server it uses.
    std::unique_ptr<QApplication> application_;
};

// Waits as WaitUntil does while the window's thread handles its messages (notices, paints).
bool WaitProcessing(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    // Each poll first runs this thread's pending events, so notices and paints queued for the
    // window's thread happen while waiting; the default limit is 10 s.
    return testing::WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        limit);
}

bool HoldsProcessing(const std::function<bool()>& condition, std::chrono::milliseconds time) {
    // Like WaitProcessing, but the condition must hold at every poll for the whole time.
    return testing::HoldsThroughout(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        time);
}

using DisplayWindow = qt::QtChild<QWidget, Control>;

class GstMediaPlayerTest : public ::testing::Test {
  protected:
    // display_ is initialised first, so the QApplication exists before the window widget is built.
    GstMediaPlayerTest() : display_(TestDisplay::Get()), window_(nullptr) {
        // No sound server unless a test starts one: the machine's own is not found here.
        setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        // runtime_ is built before this body runs, and StartSoundServer later starts its daemon in
        // that same folder.
        unsetenv("PULSE_SERVER");
        QPalette black;
        black.setColor(QPalette::Window, Qt::black);
        window_.setPalette(black);
        // A black frameless window over the whole screen: any pixel the player does not cover
        // stays black.
        window_.setAutoFillBackground(true);
        window_.setWindowFlag(Qt::FramelessWindowHint);
        window_.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        window_.show();
        // The player draws into this window over its full area until a test sets another
        // rectangle.
        player_.SetDisplay(window_);
        player_.SetDisplayRect({0, 0, kScreenWidth, kScreenHeight});
        // The default handler only counts; tests reset notices_ or replace the handler.
        player_.SetOnNotify([this] { ++notices_; });
    }

    void SetUp() override {
        // Each test starts only once the black window is on screen, so a later colour check cannot
        // be fooled by a window not yet shown.
        ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kBlack); }))
            << "the black display window is shown";
    }

    std::filesystem::path Clip(const std::string& name, uint32_t rgb,
                               ClipTracks tracks = ClipTracks::VideoAndAudio) {
        const std::filesystem::path path = clips_.Path() / name;
        // 320x240 is 4:3; the length is passed as seconds, 1000 ms giving 1.0.
        WriteSolidClip(path, 320, 240, rgb, std::chrono::duration<double>(kClipLength).count(),
                       tracks);
        return path;
    }

    // Opens the clip and plays it with a notice at its end, as the board does.
    void Start(const std::filesystem::path& clip) {
        player_.SetFileName(clip.string());
        player_.Open();
        player_.Rewind();
        player_.SetNotify(true);
        player_.Play();
    }

    // The daemon runs in the folder XDG_RUNTIME_DIR names, where the player's sound output looks
    // for a server.
    void StartSoundServer() { sound_.emplace(runtime_.Path()); }

    // Every pixel of the rectangle is close to `inside`, every other pixel close to `outside`.
    bool ScreenShows(const QRect& area, uint32_t inside, uint32_t outside = kBlack) const {
        const ScreenImage screen = ScreenImage::Capture(display_.Name());
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                // The first pixel that is not close to its expected colour ends the check.
                if (!CloseTo(screen.At(x, y), area.contains(x, y) ? inside : outside)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool WholeScreenIs(uint32_t colour) const {
        return ScreenShows({0, 0, kScreenWidth, kScreenHeight}, colour);
    }

    bool SurfacesHidden() const {
        // Any visible child of the window fails the check.
        for (const QWidget* child : window_.findChildren<QWidget*>()) {
            if (child->isVisible()) {
                return false;
            }
        }
        return true;
    }

    // The clip plays to its end: it is on screen, and exactly one notice comes, not before
    // the clip's length has passed.
    void ExpectPlayedToTheEnd(uint32_t colour) {
        const auto started = std::chrono::steady_clock::now();
        // Black is skipped because the screen is black before playing, so waiting for it would
        // prove nothing.
        if (colour != kBlack) {
            EXPECT_TRUE(WaitProcessing([&] { return WholeScreenIs(colour); }))
                << "the clip fills the display";
        }
        // The notice may take up to 6 s, the clip's length plus the slack, counted from when this
        // method began.
        ASSERT_TRUE(WaitProcessing([this] { return notices_ > 0; }, kClipLength + kNoticeSlack))
            << "a notice at the end";
        // At least 800 ms, four fifths of the clip's length, must pass between the start of this
        // method and the notice.
        EXPECT_GE(std::chrono::steady_clock::now() - started, kClipLength * 4 / 5)
            << "not before the end";
        // A second notice within the next 300 ms fails.
        EXPECT_TRUE(HoldsProcessing([this] { return notices_ == 1; }, 300ms)) << "one notice only";
    }

    TestDisplay& display_;
    testing::TempFolder clips_;
    testing::TempFolder runtime_;
    // Declared after runtime_, so the daemon stops before its folder is removed.
    std::optional<e2e::PulseAudioDaemon> sound_;
    DisplayWindow window_;
    // Declared after window_, so the player is destroyed before the window it draws into.
    GstMediaPlayer player_{std::make_unique<qt::QtTimer>(0, false)};
    int notices_ = 0;
};

struct PlacementCase {
    const char* name;
    // The rectangle given to SetDisplayRect, and the screen area that must then be red while the
    // rest stays black.
    Bounds rect;
    QRect shown;
};

class PlacementTest : public GstMediaPlayerTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

// A 4:3 clip whose first frame shows as soon as it is open.
TEST_P(PlacementTest, TheOpenClipCoversItsRectangleAndNothingElse) {
    // Open and Rewind without Play: the first frame alone must appear.
    player_.SetDisplayRect(GetParam().rect);
    player_.SetFileName(Clip("red.mp4", kRed).string());
    player_.Open();
    player_.Rewind();
    EXPECT_TRUE(WaitProcessing([this] { return ScreenShows(GetParam().shown, kRed); }));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, PlacementTest,
    ::testing::Values(
        PlacementCase{"StretchedOverTheWholeDisplay", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        PlacementCase{
            "StretchedIntoPartOfTheDisplay", {100, 200, 1280, 600}, {100, 200, 1280, 600}},
        PlacementCase{"AtItsOwnSizeFromLeftAndTop", {300, 150, 0, 0}, {300, 150, 320, 240}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GstMediaPlayerTest, ARectangleSetWhilePlayingMovesTheClip) {
    Start(Clip("red.mp4", kRed));
    ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
    // The top right quarter of the 1920x1080 display; the rest of the screen must turn black
    // again.
    player_.SetDisplayRect({960, 0, 960, 540});
    EXPECT_TRUE(WaitProcessing([this] { return ScreenShows({960, 0, 960, 540}, kRed); }));
}

TEST_F(GstMediaPlayerTest, AStillClipIsDrawnAgainWhenAWindowOverItGoes) {
    // Opened but never played, so the frame on screen is still.
    player_.SetFileName(Clip("red.mp4", kRed).string());
    player_.Open();
    ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
    QWidget cover;
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    cover.setPalette(white);
    cover.setAutoFillBackground(true);
    cover.setWindowFlag(Qt::FramelessWindowHint);
    cover.setGeometry(400, 300, 800, 400);
    cover.show();
    // Confirms the white cover is on screen before it is hidden.
    ASSERT_TRUE(WaitProcessing([this] { return !WholeScreenIs(kRed); }));
    cover.hide();
    // Once the cover is hidden, the still frame must be drawn again.
    EXPECT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
}

class ClipKindTest : public GstMediaPlayerTest,
                     public ::testing::WithParamInterface<const char*> {};

// With the board's sound server, as on a board with speakers: the sound reaches it and the
// end comes once.
TEST_P(ClipKindTest, PlaysWithItsSoundAndNotifiesOnceAtItsEnd) {
    StartSoundServer();
    Start(Clip(std::string("green") + GetParam(), kGreen));
    EXPECT_TRUE(WaitProcessing([this] {
        // A listed sink input means the player's sound stream reached the daemon.
        return !sound_->Pactl({"list", "short", "sink-inputs"}).empty();
    })) << "the sound plays on the session's sound server";
    ExpectPlayedToTheEnd(kGreen);
}

INSTANTIATE_TEST_SUITE_P(FileKinds, ClipKindTest,
                         ::testing::Values(".mp4", ".avi", ".mpg", ".mpeg"),
                         [](const auto& testCase) { return std::string(testCase.param + 1); });

TEST_F(GstMediaPlayerTest, WithoutASoundServerTheClipPlaysSilently) {
    Start(Clip("green.mp4", kGreen));
    ExpectPlayedToTheEnd(kGreen);
}

TEST_F(GstMediaPlayerTest, AClipWithoutSoundNotifiesAtItsEnd) {
    Start(Clip("green.mp4", kGreen, ClipTracks::VideoOnly));
    ExpectPlayedToTheEnd(kGreen);
}

TEST_F(GstMediaPlayerTest, AClipWithoutPictureNotifiesAndLeavesTheDisplayAlone) {
    Start(Clip("tone.mp4", kGreen, ClipTracks::AudioOnly));
    // Black skips the wait for a coloured screen; the check after it confirms nothing was drawn.
    ExpectPlayedToTheEnd(kBlack);
    EXPECT_TRUE(WholeScreenIs(kBlack));
}

struct AwkwardCase {
    const char* name;
    void (*write)(const std::filesystem::path& path);
    // Otherwise it may also fail to open.
    bool plays;
};

class AwkwardClipTest : public GstMediaPlayerTest,
                        public ::testing::WithParamInterface<AwkwardCase> {};

// Each clip either fails to open, with a text, or ends with one notice, its last frame still
// shown; the player then opens the next clip as usual.
TEST_P(AwkwardClipTest, EndsOrFailsAndTheNextClipOpens) {
    const std::filesystem::path path = clips_.Path() / "awkward.mp4";
    GetParam().write(path);
    try {
        Start(path);
        EXPECT_TRUE(WaitProcessing([this] { return notices_ == 1; }, kClipLength + kNoticeSlack))
            << "the clip ends";
        if (GetParam().plays) {
            EXPECT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }))
                << "its last frame covers the display";
        }
    } catch (const BoardError& error) {
        // An Open failure is accepted only in a case marked as not playing, and it must carry a
        // text.
        EXPECT_FALSE(GetParam().plays) << error.what();
        EXPECT_STRNE(error.what(), "");
    }
    // Whatever happened above, the next clip opens without a Close and must fill the display.
    player_.SetFileName(Clip("next.mp4", kBlue).string());
    player_.Open();
    EXPECT_TRUE(WaitProcessing([this] { return WholeScreenIs(kBlue); })) << "the next clip opens";
}

INSTANTIATE_TEST_SUITE_P(
    Clips, AwkwardClipTest,
    ::testing::Values(AwkwardCase{"OneFrame",
                                  [](const std::filesystem::path& path) {
                                      // A clip of 0.04 s, far shorter than the others.
                                      WriteSolidClip(path, 320, 240, kRed, 0.04);
                                  },
                                  true},
                      AwkwardCase{"FourTimesTheDisplay",
                                  [](const std::filesystem::path& path) {
                                      // 3840x2160 is twice the display in each direction and four
                                      // times its area; the clip must still just fill the display.
                                      WriteSolidClip(path, 3840, 2160, kRed, 0.5);
                                  },
                                  true},
                      AwkwardCase{"CutOffHalfway",
                                  [](const std::filesystem::path& path) {
                                      WriteSolidClip(path, 320, 240, kRed, 1.0);
                                      // Truncated to half its bytes, so the clip may fail on Open
                                      // or end early.
                                      std::filesystem::resize_file(
                                          path, std::filesystem::file_size(path) / 2);
                                  },
                                  false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct UnplayableCase {
    const char* name;
    // nullptr: the file does not exist.
    const char* content;
    const char* decoderText;
};

class UnplayableTest : public GstMediaPlayerTest,
                       public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableTest, OpenThrowsTheDecodersTextAndLeavesThePlayerClosed) {
    // A name with blanks, '#', '%' and accented letters; even the missing-file case must give
    // exactly the expected text for such a path.
    const std::filesystem::path path = clips_.Path() / "clip #1 100% été.mp4";
    if (GetParam().content != nullptr) {
        // Write takes a name inside the folder, hence only the file name; the missing-file case
        // writes nothing.
        clips_.Write(path.filename().string(), GetParam().content);
    }
    player_.SetFileName(path.string());
    try {
        player_.Open();
        ADD_FAILURE() << "Open did not throw";
    } catch (const BoardError& error) {
        // The whole text must match exactly.
        EXPECT_EQ(error.what(), std::string(GetParam().decoderText));
    }
    // A failed Open leaves no visible surface and nothing open, so Play throws.
    EXPECT_TRUE(SurfacesHidden());
    EXPECT_THROW(player_.Play(), BoardError) << "nothing is open";

    player_.SetFileName(Clip("next clip #2.mp4", kBlue).string());
    player_.Open();
    EXPECT_TRUE(WaitProcessing([this] { return WholeScreenIs(kBlue); })) << "the next clip opens";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableTest,
    ::testing::Values(UnplayableCase{"TextNamedAsAClip", "not a clip, only text\n",
                                     "Could not determine type of stream."},
                      UnplayableCase{"EmptyFile", "", "Stream contains no data."},
                      UnplayableCase{"MissingFile", nullptr, "Resource not found."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GstMediaPlayerTest, CloseBeforeTheEndGivesNoNoticeAndUncoversTheDisplay) {
    Start(Clip("red.mp4", kRed));
    ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
    player_.Close();
    EXPECT_TRUE(SurfacesHidden());
    EXPECT_TRUE(WaitProcessing([this] { return WholeScreenIs(kBlack); }));
    // No notice may come during the clip's remaining length plus 500 ms.
    EXPECT_TRUE(HoldsProcessing([this] { return notices_ == 0; }, kClipLength + 500ms));
}

TEST_F(GstMediaPlayerTest, AClipOpenedAfterTheNoticePlaysWithItsOwnNotice) {
    Start(Clip("red.mp4", kRed));
    ExpectPlayedToTheEnd(kRed);
    player_.Close();
    // Reset so the second ExpectPlayedToTheEnd counts only the blue clip's notice.
    notices_ = 0;
    Start(Clip("blue.avi", kBlue));
    ExpectPlayedToTheEnd(kBlue);
}

TEST_F(GstMediaPlayerTest, TheSameClipRewoundPlaysAgainWithItsOwnNotice) {
    Start(Clip("red.mp4", kRed));
    ExpectPlayedToTheEnd(kRed);
    notices_ = 0;
    // Without Close or Open, rewinding and asking for a notice again must play the same clip once
    // more.
    player_.Rewind();
    player_.SetNotify(true);
    player_.Play();
    ExpectPlayedToTheEnd(kRed);
}

TEST_F(GstMediaPlayerTest, TheNoticeHandlerMayOpenAndPlayTheNextClip) {
    const std::filesystem::path next = Clip("blue.mpg", kBlue);
    // Replaces itself as the board's handler does when it moves on: the running handler's
    // own state goes while it runs.
    player_.SetOnNotify([this, next] {
        player_.Close();
        player_.SetOnNotify([this] { ++notices_; });
        Start(next);
    });
    Start(Clip("red.mp4", kRed));
    ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
    ExpectPlayedToTheEnd(kBlue);
}

TEST_F(GstMediaPlayerTest, APlayWithoutNoticeAskedForEndsSilently) {
    player_.SetFileName(Clip("red.mp4", kRed).string());
    player_.Open();
    player_.SetNotify(true);
    // The last setting before Play wins: no notice is asked for.
    player_.SetNotify(false);
    player_.Play();
    ASSERT_TRUE(WaitProcessing([this] { return WholeScreenIs(kRed); }));
    // No notice may come for the clip's length plus 500 ms after it shows.
    EXPECT_TRUE(HoldsProcessing([this] { return notices_ == 0; }, kClipLength + 500ms));
}

}  // namespace
}  // namespace orvessa
