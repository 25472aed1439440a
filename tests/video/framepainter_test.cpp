// The frame painter on X servers of its own, with and without shared memory, checked by pixel.
#include "presenters/video/framepainter.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/boarderror.h"
#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/x11screen.h"

namespace orvessa {
namespace {

using e2e::ScreenImage;

// Colours as 0xRRGGBB; the padding colour is in no expectation, so any drawn padding fails the
// pixel check.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xE00000;
constexpr uint32_t kBlue = 0x0000E0;
constexpr uint32_t kPadding = 0x00FF00;
// The window's place and size on the 640x480 screen; WindowPixel adds the left and top offsets.
constexpr int kWindowLeft = 40;
constexpr int kWindowTop = 30;
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 300;

// A black window on the test's server, mapped before the painter gets it.
class TestWindow {
  public:
    // Override-redirect keeps any window manager from moving or decorating the window; the values
    // follow the mask's bit order, background pixel before override-redirect.
    explicit TestWindow(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        id_ = xcb_generate_id(connection_);
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, screen->root, kWindowLeft,
                          kWindowTop, kWindowWidth, kWindowHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(connection_, id_);
        // Mapping finishes on the server before the painter is handed the window.
        Sync();
    }
    ~TestWindow() { xcb_disconnect(connection_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    uint32_t Id() const { return id_; }

    // Paints the window with its black background, as the server does for an expose.
    void Clear() {
        // A width and height of 0 clear to the window's right and bottom edges.
        xcb_clear_area(connection_, 0, id_, 0, 0, 0, 0);
        Sync();
    }

  private:
    void Sync() {
        // GetInputFocus is a round trip: its reply comes only after the server has handled every
        // earlier request on this connection.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    uint32_t id_ = 0;
};

// A frame of one colour whose rows are padded with another: the padding must never show.
struct Frame {
    Frame(int frameWidth, int frameHeight, uint32_t rgb, int paddingPixels)
        : width(frameWidth), height(frameHeight), stride((frameWidth + paddingPixels) * 4) {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width + paddingPixels; ++column) {
                pixels.push_back(column < width ? rgb : kPadding);
            }
        }
    }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }

    int width;
    int height;
    int stride;
    std::vector<uint32_t> pixels;
};

// The painter finds its server as every X client of the board does, through DISPLAY; the
// other tests of the process keep theirs.
class DisplayVariable {
  public:
    explicit DisplayVariable(const std::string& display) {
        // An unset DISPLAY leaves old_ empty, and the destructor unsets the variable in that case;
        // an empty earlier value is also restored as unset.
        if (const char* old = getenv("DISPLAY")) {
            old_ = old;
        }
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayVariable() {
        if (old_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", old_.c_str(), 1);
        }
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

  private:
    std::string old_;
};

struct Server {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const Server& server, std::ostream* out) {
    *out << server.name;
}

class FramePainterTest : public ::testing::TestWithParam<Server> {
  protected:
    // Members are built in declaration order: the server first, then DISPLAY pointed at it, then
    // the window, then the painter. On destruction the painter goes first and the server last.
    FramePainterTest()
        : xvfb_({"640x480x24"}, GetParam().arguments),
          display_(xvfb_.Display()),
          window_(xvfb_.Display()) {}

    // The colour of the window's pixel at (x, y) of the window.
    uint32_t WindowPixel(const ScreenImage& screen, int x, int y) {
        // The top byte is masked off so only the RGB part is compared.
        return screen.At(kWindowLeft + x, kWindowTop + y) & 0xFFFFFF;
    }

    // True when the window's rectangle of width x height at its top left is all `rgb` and the
    // rest of the window all `rest`.
    bool WindowShows(int width, int height, uint32_t rgb, uint32_t rest) {
        const ScreenImage screen = ScreenImage::Capture(xvfb_.Display());
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                const uint32_t expected = x < width && y < height ? rgb : rest;
                // Stops at the first wrong pixel and reports its coordinates in decimal and the
                // colours in hex.
                if (WindowPixel(screen, x, y) != expected) {
                    ADD_FAILURE() << std::hex << "pixel " << std::dec << x << "," << y << " is "
                                  << std::hex << WindowPixel(screen, x, y) << " instead of "
                                  << expected;
                    return false;
                }
            }
        }
        return true;
    }

    void Paint(const Frame& frame) {
        painter_.Paint(frame.Data(), frame.stride, frame.width, frame.height);
    }

    e2e::XvfbServer xvfb_;
    DisplayVariable display_;
    TestWindow window_;
    FramePainter painter_;
};

TEST_P(FramePainterTest, DrawsEachFrameAtTheTopLeftWithoutItsRowPadding) {
    painter_.SetWindow(window_.Id());
    // The 16 padding pixels of each row must not appear beside the 120x90 red area.
    Paint(Frame(120, 90, kRed, 16));
    EXPECT_TRUE(WindowShows(120, 90, kRed, kBlack));
    // A larger frame than any before needs a larger image.
    Paint(Frame(kWindowWidth, kWindowHeight, kBlue, 0));
    EXPECT_TRUE(WindowShows(kWindowWidth, kWindowHeight, kBlue, kBlack));
}

TEST_P(FramePainterTest, RepaintsTheLastFrameUntilDetached) {
    painter_.SetWindow(window_.Id());
    Paint(Frame(kWindowWidth, kWindowHeight, kRed, 8));
    // Clearing blacks the window as an expose would; only Repaint can bring the red back.
    window_.Clear();
    painter_.Repaint();
    EXPECT_TRUE(WindowShows(kWindowWidth, kWindowHeight, kRed, kBlack));

    // After Detach neither Repaint nor Paint may draw, so the window stays black.
    painter_.Detach();
    window_.Clear();
    painter_.Repaint();
    Paint(Frame(kWindowWidth, kWindowHeight, kBlue, 0));
    EXPECT_TRUE(WindowShows(0, 0, kBlack, kBlack)) << "nothing drawn once detached";
}

TEST_P(FramePainterTest, ANewWindowForgetsTheFrameOfTheOldOne) {
    painter_.SetWindow(window_.Id());
    Paint(Frame(kWindowWidth, kWindowHeight, kRed, 0));
    window_.Clear();
    // Setting the same id again still drops the painted frame, so Repaint draws nothing.
    painter_.SetWindow(window_.Id());
    painter_.Repaint();
    EXPECT_TRUE(WindowShows(0, 0, kBlack, kBlack));
}

TEST_P(FramePainterTest, AWindowThatIsGoneIsABoardError) {
    try {
        // An id this test never created; SetWindow must throw BoardError here.
        painter_.SetWindow(window_.Id() + 1000);
        FAIL() << "no error";
    } catch (const BoardError& error) {
        EXPECT_STREQ(error.what(), "The video window is gone.");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, FramePainterTest,
                         ::testing::Values(Server{"SharedMemory", {}},
                                           Server{"NoSharedMemory", {"-extension", "MIT-SHM"}}),
                         [](const ::testing::TestParamInfo<Server>& server) {
                             return std::string(server.param.name);
                         });

TEST(FramePainterFormatTest, AWindowOfSixteenBitPixelsIsABoardError) {
    // A 16-bit screen depth; the painter must refuse the window as soon as it is set.
    e2e::XvfbServer xvfb({"640x480x16"});
    const DisplayVariable display(xvfb.Display());
    TestWindow window(xvfb.Display());
    FramePainter painter;
    try {
        painter.SetWindow(window.Id());
        FAIL() << "no error";
    } catch (const BoardError& error) {
        EXPECT_STREQ(error.what(),
                     "The display's pixel format is not one the video output can draw.");
    }
}

}  // namespace
}  // namespace orvessa
