// Web pages in the real program, served by a loopback server of the test's own: a tall page of
// coloured bands, checked by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/support/boardtest.h"
#include "tests/support/loopbackhttpserver.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using namespace std::chrono_literals;
using orvessa::testing::LoopbackHttpServer;
using orvessa::testing::WriteSolidPicture;

constexpr uint32_t kYellow = 0xE0E000;
constexpr uint32_t kTeal = 0x00A0A0;
// Bands take these colours in turn down the page, band i getting kBandColours[i % 4].
constexpr uint32_t kBandColours[] = {kGreen, kBlue, kYellow, kTeal};
constexpr int kBandHeight = 60;
// 200 bands of 60 px make a 12000 px page, far taller than the 1080 px screen, so scrolling keeps
// changing the centre colour.
constexpr int kBands = 200;
constexpr uint32_t kPictureColour = kRed;

// Six upper-case hex digits after #, for example 0x00A0A0 gives #00A0A0; the 8-byte buffer fits
// those 7 characters and the null.
std::string CssColour(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

// Bands of four colours, much taller than the window, with margins and a border the board's
// styles take away.
std::string TallPageOfBands() {
    std::string page = "<!DOCTYPE html><html><body style=\"margin:0;border:8px solid white\">";
    for (int band = 0; band < kBands; ++band) {
        // Each band is 2400 px wide, wider than the 1920 px screen, so the page overflows sideways
        // as well as downwards.
        page += "<div style=\"height:" + std::to_string(kBandHeight) +
                "px;width:2400px;background:" + CssColour(kBandColours[band % 4]) + "\"></div>";
    }
    return page + "</body></html>";
}

// Reads raw bytes, so the PNG can be served unchanged.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// True when colour is close to any of the four band colours, so whichever band lies under a
// sampled point counts.
bool IsBandColour(uint32_t colour) {
    for (const uint32_t band : kBandColours) {
        if (CloseTo(colour, band)) {
            return true;
        }
    }
    return false;
}

class WebPageTest : public BoardE2ETest {
  protected:
    // Every test gets the bands page at /bands, and b.png as the picture after the page, before
    // the test body starts the board.
    WebPageTest() {
        server_.Serve("/bands", {"text/html", TallPageOfBands()});
        WriteSolidPicture(images_.Path() / "b.png", 320, 240, kPictureColour);
    }

    // Writes a.url as an Internet shortcut with CRLF line ends; the section header is what the
    // shortcut-without-section test leaves out.
    void WriteShortcut(const std::string& address) {
        images_.Write("a.url", "[InternetShortcut]\r\nURL=" + address + "\r\n");
    }

    // True when the band colour at the middle of the screen stays for the whole time.
    bool CentreStays(std::chrono::milliseconds time) {
        const uint32_t first = CentreColour();
        // Compares each sample against the first one, so any change during the time fails.
        return HoldsThroughout([&] { return CloseTo(CentreColour(), first); }, time);
    }

    // The page for a minute, after the first tick at 1 s.
    void StartWithThePageForAMinute(const std::string& mainKeys) {
        images_.Write("playlist.ini",
                      "[Item1]\nFileName=a.url\nduration=60000\n"
                      "[Item2]\nFileName=b.png\nduration=60000\n");
        // mainKeys come after the fixed keys, so each test adds its own settings.
        StartBoard("UsePlaylist=1\nNextImageTimer=1000\n" + mainKeys);
    }

    bool NoItemFailed() { return ReadFile("ERROR.LOG").find("On Item:") == std::string::npos; }

    LoopbackHttpServer server_;
};

TEST_F(WebPageTest, ThePageFillsTheWindowWithoutScrollBarsOrBorder) {
    WriteShortcut(server_.Url("/bands"));
    StartWithThePageForAMinute("");
    ASSERT_TRUE(WaitUntil([&] { return IsBandColour(CentreColour()); })) << board_->Output();
    // Retried until all four points show bands, since the page may still be laying out when the
    // centre first shows a band.
    ASSERT_TRUE(WaitUntil([&] {
        const ScreenImage screen = Screen();
        // The right edge, where a scroll bar would be, and the corners, where the border was.
        for (const auto& [x, y] : {std::pair{1919, 540}, {1912, 1079}, {0, 0}, {1919, 0}}) {
            if (!IsBandColour(screen.At(x, y))) {
                return false;
            }
        }
        return true;
    })) << "the bands reach every edge";
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(WebPageTest, WithScrollWebpageThePageMovesAtTheSpeedReadAtEachTick) {
    WriteShortcut(server_.Url("/bands"));
    StartWithThePageForAMinute("ScrollWebpage=1\nscrollspeed=8\n");
    ASSERT_TRUE(WaitUntil([&] { return IsBandColour(CentreColour()); })) << board_->Output();
    const uint32_t first = CentreColour();
    // Up to 10 s for the centre to change colour, which shows the page is scrolling at speed 8.
    EXPECT_TRUE(WaitUntil([&] { return !CloseTo(CentreColour(), first); }, 10s))
        << "the bands pass the middle of the screen";

    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nUsePlaylist=1\nNextImageTimer=1000\n"
                                      "ScrollWebpage=1\nscrollspeed=0\n");
    // Leaves a 1 s tick to read the new speed before stillness is measured.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(CentreStays(3s)) << "the page already scrolling stops at speed 0";
}

TEST_F(WebPageTest, WithoutScrollWebpageNothingMoves) {
    WriteShortcut(server_.Url("/bands"));
    // A non-zero speed without ScrollWebpage must leave the page still.
    StartWithThePageForAMinute("scrollspeed=50\n");
    ASSERT_TRUE(WaitUntil([&] { return IsBandColour(CentreColour()); })) << board_->Output();
    EXPECT_TRUE(CentreStays(3s));
}

TEST_F(WebPageTest, ARefusedConnectionIsANavigationErrorAndTheNextItemFollows) {
    // The shortcut points at the loopback port that RefusingLoopbackPort gives, where connections
    // are refused.
    WriteShortcut("http://127.0.0.1:" + std::to_string(orvessa::testing::RefusingLoopbackPort()) +
                  "/");
    StartBoard("NextImageTimer=2000\n");
    // The first tick at 2 s shows the page, its error turns the timer on, and 2 s later the
    // picture follows.
    EXPECT_TRUE(WaitForCentre(kPictureColour)) << board_->Output();
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(WebPageTest, AShortcutWithoutTheSectionShowsAnEmptyBlackPageForTheDisplayTime) {
    // No [InternetShortcut] line, so the URL in this file is not followed.
    images_.Write("a.url", "URL=" + server_.Url("/bands") + "\r\n");
    StartBoard("NextImageTimer=3000\n");
    ASSERT_TRUE(WaitForCentre(kPictureColour)) << board_->Output();
    // The picture leaving the centre marks the page item's start, from where the black is timed.
    ASSERT_TRUE(WaitUntil([&] { return !CloseTo(CentreColour(), kPictureColour); }));
    EXPECT_TRUE(HoldsThroughout([&] { return CloseTo(CentreColour(), kBlack); }, 2s))
        << "about:blank on the black background";
    // The server never saw a request for /bands.
    EXPECT_EQ(server_.Requests("/bands"), 0);
    EXPECT_TRUE(WaitForCentre(kPictureColour));
}

TEST_F(WebPageTest, APictureAddressShowsAsTheEngineShowsItAndTheBoardMovesOn) {
    const std::filesystem::path photo = images_.Path() / "photo.png";
    WriteSolidPicture(photo, 320, 240, kGreen);
    // Served from memory and then deleted from the images folder, so green can only come from the
    // served address.
    server_.Serve("/photo.png", {"image/png", ReadWholeFile(photo)});
    std::filesystem::remove(photo);
    WriteShortcut(server_.Url("/photo.png"));
    StartBoard("NextImageTimer=2000\n");
    EXPECT_TRUE(WaitForCentre(kGreen)) << board_->Output();
    EXPECT_TRUE(WaitForCentre(kPictureColour)) << "the picture follows after the display time";
    EXPECT_TRUE(NoItemFailed()) << ReadFile("ERROR.LOG");
}

TEST_F(WebPageTest, APageThatCompletesLateShowsForItsDelayPlusTheDisplayTime) {
    // The server holds this response back for 3000 ms.
    server_.Serve("/slow", {"text/html", TallPageOfBands(), 3000ms});
    WriteShortcut(server_.Url("/slow"));
    StartBoard("NextImageTimer=2000\n");
    // FirstRequest gives the time of the first request, used as the start of the timing.
    ASSERT_TRUE(WaitUntil([&] { return server_.FirstRequest("/slow").has_value(); }))
        << board_->Output();
    const auto asked = *server_.FirstRequest("/slow");
    ASSERT_TRUE(WaitUntil([&] { return IsBandColour(CentreColour()); }));
    ASSERT_TRUE(WaitForCentre(kPictureColour));
    const auto shownFor = std::chrono::steady_clock::now() - asked;
    // Worked bounds: a 3 s delay plus a 2 s display time is 5 s; 300 ms below that and 2 s above
    // allow for sampling and switching.
    EXPECT_GE(shownFor, 3s + 2s - 300ms) << "the display time starts at the completion";
    EXPECT_LT(shownFor, 3s + 2s + 2s);
}

}  // namespace
}  // namespace orvessa::e2e
