// Web-page items on the virtual clock: the entry's steps, when the display time starts, the
// slow scroll and what stops it.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

class WebPageTest : public BoardTest {
  protected:
    // A shortcut in the images folder to the address, and how that address loads.
    void AddShortcut(const std::string& name, const std::string& address,
                     const sim::SimPage& page = {}) {
        images.Write(name, "[InternetShortcut]\r\nURL=" + address + "\r\n");
        factory.pages[address] = page;
    }
};

TEST_F(WebPageTest, TheEntryNavigatesTwiceAndTheDisplayTimeStartsAtTheCompletion) {
    AddShortcut("a.url", "http://board.test/page?a=1&b=%20", sim::SimPage{3000});
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000);
    EXPECT_EQ(Browser().Navigations(),
              (std::vector<std::string>{"about:blank", "http://board.test/page?a=1&b=%20"}))
        << "the address unchanged";
    EXPECT_TRUE(Browser().Visible());
    EXPECT_EQ(Browser().GetBounds(), (Bounds{0, 0, 1920, 1080}));
    EXPECT_FALSE(board->VideoPanel->Visible());
    EXPECT_FALSE(board->NextImageTimer->Enabled());

    Advance(3000);
    EXPECT_EQ(
        Browser().DocumentCalls(),
        (std::vector<std::string>{"style borderStyle=none", "style maxWidth=100%", "body scroll=no",
                                  "style overflowX=hidden", "style overflowY=hidden"}));
    Advance(4999);
    EXPECT_EQ(Image1().LoadCount(), 0) << "shown for 3 s plus the display time";
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_FALSE(Browser().Visible()) << "the picture hides the browser";
}

TEST_F(WebPageTest, LaterCompletionsOfFramesDoNotLengthenTheItem) {
    AddShortcut("a.url", "http://board.test/frames", sim::SimPage{1000, false, 3});
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000 + 1000 + 4999);
    EXPECT_EQ(Image1().LoadCount(), 0);
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
}

struct FailingCase {
    const char* name;
    std::string shortcut;
    sim::SimPage page;
    // After the tick that started the item, when the next item shows.
    int64_t nextAfterMs;
};

void PrintTo(const FailingCase& failing, std::ostream* out) {
    *out << failing.name;
}

class WebPageFailingTest : public WebPageTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(WebPageFailingTest, TheNextItemFollowsAtTheExpectedTime) {
    images.Write("a.url", GetParam().shortcut);
    factory.pages["http://board.test/"] = GetParam().page;
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000);
    Advance(GetParam().nextAfterMs - 1);
    EXPECT_EQ(Image1().LoadCount(), 0);
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WebPageFailingTest,
    ::testing::Values(
        // The error turns the timer on: the page shows for the display time after it.
        FailingCase{"RefusedConnection", "[InternetShortcut]\nURL=http://board.test/\n",
                    sim::SimPage{500, true}, 500 + 5000},
        // An empty page that completes as any other.
        FailingCase{"NoSection", "URL=http://board.test/\n", sim::SimPage{}, 200 + 5000},
        // The schedule check turns the timer on at its next run: the board started at 0, so
        // its runs are at 10000, 20000...; the tick was at 5000.
        FailingCase{"NeverCompletes", "[InternetShortcut]\nURL=http://board.test/\n",
                    sim::SimPage{-1}, 5000 + 5000}),
    [](const auto& failing) { return std::string(failing.param.name); });

TEST_F(WebPageTest, ScrollingFollowsTheSpeedReadAtEachTickAndAnyTickStopsIt) {
    AddShortcut("a.url", "http://board.test/tall");
    AddPicture("b.png", 0x00FF00);
    WriteConfig("NextImageTimer=5000\nScrollWebpage=1\n");
    Start();
    Advance(5000 + 200);
    ASSERT_TRUE(board->WBScroll->Enabled());
    Advance(400);
    EXPECT_EQ(Browser().ScrolledY(), 10 * 5) << "the default 5 pixels every 40 ms";
    WriteConfig("NextImageTimer=5000\nScrollWebpage=1\nscrollspeed=-2\n");
    Advance(400);
    EXPECT_EQ(Browser().ScrolledY(), 50 - 10 * 2) << "a negative speed scrolls up";
    Advance(4200);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_FALSE(board->WBScroll->Enabled()) << "the picture's tick stopped the scroll";
    const int calls = Browser().ScrollCalls();
    Advance(1000);
    EXPECT_EQ(Browser().ScrollCalls(), calls);
}

TEST_F(WebPageTest, WithoutScrollWebpageNothingScrolls) {
    AddShortcut("a.url", "http://board.test/tall");
    WriteConfig("NextImageTimer=5000\n");
    Start();
    Advance(5000 + 3000);
    EXPECT_FALSE(board->WBScroll->Enabled());
    EXPECT_EQ(Browser().ScrollCalls(), 0);
}

}  // namespace
}  // namespace orvessa::testing
