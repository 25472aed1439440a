// Videos through VLC's control on the virtual clock: the control is made once, plays the one
// clip of its playlist, and its end moves the board on at once.
#include <gtest/gtest.h>

#include "platform/fileurl.h"
#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

class VLCEntryTest : public BoardTest {
  protected:
    // A clip in the images folder whose URL VLC plays as scripted.
    std::string AddVLCClip(const std::string& name, const sim::SimClip& clip) {
        const std::string path = AddClip(name);
        const std::string url = "file:///" + EncodeUrlPath(path);
        factory.vlcClips[url] = clip;
        return url;
    }
    sim::SimVLCPlayer& VLC() { return *factory.VLCPlayer(); }
    bool TimersOff() { return !board->NextImageTimer->Enabled() && !board->Schedule->Enabled(); }
};

TEST_F(VLCEntryTest, TheFirstClipMakesTheControlAndTheSecondReusesItWithOnlyItsOwnClip) {
    const std::string first = AddVLCClip("a clip #1.mp4", sim::SimClip::EndingAfter(1000));
    const std::string second = AddVLCClip("b 100%+\xC3\xA9.avi", sim::SimClip::EndingAfter(1000));
    WriteConfig("UseVLC=1\nNextImageTimer=5000\n");
    Start();
    Advance(5000);
    ASSERT_EQ(factory.VLCPlayersCreated(), 1);
    EXPECT_EQ(VLC().Calls(),
              (std::vector<std::string>{"Branding 0", "Toolbar 0", "Bounds 0,0,1920,1080", "Show",
                                        "Stop", "Clear", "Add " + first, "Play"}));
    EXPECT_TRUE(VLC().Visible());
    EXPECT_TRUE(TimersOff());
    EXPECT_TRUE(Player().Calls().empty()) << "the built-in player stays out of it";

    Advance(1000);
    EXPECT_EQ(factory.VLCPlayersCreated(), 1);
    EXPECT_EQ(VLC().Playlist(), std::vector<std::string>{second});
    EXPECT_TRUE(VLC().Playing());
    EXPECT_EQ(first.substr(0, 9), "file:////") << "the path's own slash follows file:///";
}

TEST_F(VLCEntryTest, TheEndHidesTheControlAndTheNextItemFollowsAtOnceWhateverTheInterval) {
    AddVLCClip("a.mp4", sim::SimClip::EndingAfter(2500));
    AddPicture("b.png", 0x00FF00);
    WriteConfig("UseVLC=1\nNextImageTimer=60000\n");
    Start();
    Advance(60000);
    ASSERT_TRUE(VLC().Playing());
    Advance(2499);
    EXPECT_EQ(Image1().LoadCount(), 0);
    EXPECT_TRUE(TimersOff()) << "no schedule decision interrupts the clip";
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_EQ(VLC().Ends(), 1);
    EXPECT_FALSE(VLC().Visible());
    EXPECT_TRUE(board->Schedule->Enabled());
    EXPECT_EQ(clock.DueAt(*board->NextImageTimer), clock.ElapsedMs() + 60000);
}

struct UnendingCase {
    const char* name;
    sim::SimClip clip;
    // When the next item shows, after the tick that started the clip.
    int64_t nextAfterMs;
};

void PrintTo(const UnendingCase& unending, std::ostream* out) {
    *out << unending.name;
}

class VLCUnendingClipTest : public VLCEntryTest,
                            public ::testing::WithParamInterface<UnendingCase> {};

// A clip VLC cannot play reports its end at once, as a message handled inside the tick that
// started it; one that stops moving is ended by the watch.
TEST_P(VLCUnendingClipTest, EndsLikeAClipThatPlayedToItsEnd) {
    AddVLCClip("a.mp4", GetParam().clip);
    AddPicture("b.png", 0x00FF00);
    WriteConfig("UseVLC=1\nNextImageTimer=5000\n");
    Start();
    Advance(5000);
    if (GetParam().nextAfterMs > 0) {
        Advance(GetParam().nextAfterMs - 1);
        EXPECT_EQ(Image1().LoadCount(), 0);
        Advance(1);
    }
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_EQ(VLC().Ends(), 1);
    EXPECT_FALSE(VLC().Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Clips, VLCUnendingClipTest,
    ::testing::Values(UnendingCase{"NotPlayable", sim::SimClip::FailingToOpen("unplayable"), 0},
                      UnendingCase{"EndingAtOnce", sim::SimClip::EndingAfter(0), 0},
                      UnendingCase{"StoppingAfterThreeSeconds", sim::SimClip::StallingAt(3000),
                                   3000 + PlaybackWatch::kStallLimitMs}),
    [](const auto& unending) { return std::string(unending.param.name); });

TEST_F(VLCEntryTest, UseVLCIsReadAtEveryVideo) {
    const std::string url = AddVLCClip("a.mp4", sim::SimClip::EndingAfter(1000));
    WriteConfig("UseVLC=1\nNextImageTimer=5000\n");
    Start();
    Advance(5000);
    ASSERT_TRUE(VLC().Playing());
    WriteConfig("UseVLC=0\nNextImageTimer=5000\n");
    Advance(1000);
    EXPECT_TRUE(Player().Playing()) << "the next video goes to the built-in player";
    EXPECT_FALSE(VLC().Playing());
}

}  // namespace
}  // namespace orvessa::testing
