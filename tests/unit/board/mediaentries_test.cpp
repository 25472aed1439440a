// What a video or a presentation item does before its player takes it.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

class MediaEntriesTest : public BoardTest {};

TEST_F(MediaEntriesTest, AVideoPausesTheCycleAndTheScheduleAndSetsTheSound) {
    images.Write("a.mp4", "video");
    volume.level = 0.8f;
    WriteConfig("NoSound=1\n");
    Start();
    Advance(5000);
    EXPECT_EQ(video.shown, (std::vector<std::string>{images.Text() + "a.mp4"}));
    EXPECT_FALSE(board->NextImageTimer->Enabled());
    EXPECT_FALSE(board->Schedule->Enabled());
    EXPECT_FALSE(board->WebBrowser1->Visible());
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.0f}));
}

TEST_F(MediaEntriesTest, APresentationShowsItsPanelAndLeavesTheScheduleOn) {
    images.Write("a.pps", "slides");
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(presentation.shown, (std::vector<std::string>{images.Text() + "a.pps"}));
    EXPECT_TRUE(board->VideoPanel->Visible());
    EXPECT_TRUE(board->Schedule->Enabled());
    EXPECT_FALSE(board->NextImageTimer->Enabled());
}

TEST_F(MediaEntriesTest, NoSoundIsReadAtEachItemAndTheStartLevelComesBack) {
    images.Write("a.mp4", "video");
    images.Write("b.ppt", "slides");
    volume.level = 0.6f;
    WriteConfig("NoSound=1\n");
    Start();
    Advance(5000);
    ASSERT_EQ(volume.level, 0.0f);
    WriteConfig("NoSound=0\n");
    board->NextImageTimer->SetEnabled(true);
    Advance(5000);
    EXPECT_EQ(volume.levelsSet, (std::vector<float>{0.0f, 0.6f}));
    Window().Close();
    EXPECT_EQ(volume.level, 0.6f);
}

TEST_F(MediaEntriesTest, WithoutASoundOutputItemsLeaveTheVolumeAlone) {
    images.Write("a.mp4", "video");
    volume.hasOutput = false;
    WriteConfig("NoSound=1\n");
    Start();
    Advance(5000);
    EXPECT_EQ(video.shown.size(), 1u) << "the clip is still handed to its player";
    EXPECT_EQ(ReadLog(), "12/15/26,No default audio output device\r\n")
        << "only start-up found the output missing; the item itself did not fail";
}

}  // namespace
}  // namespace orvessa::testing
