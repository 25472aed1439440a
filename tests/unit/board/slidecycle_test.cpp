// The slide tick on the virtual clock.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// Uses the board fixture unchanged.
class SlideCycleTest : public BoardTest {};

// Names sort without regard to case, so C.bmp comes after b.png although plain byte order would
// put it first. The fourth tick wraps back to a.jpg.
TEST_F(SlideCycleTest, ShowsEntriesInSortedOrderOneIntervalEachAndWrapsAround) {
    AddPicture("b.png", 0x00FF00);
    AddPicture("a.jpg", 0xFF0000);
    AddPicture("C.bmp", 0x0000FF);
    WriteConfig("NextImageTimer=2000\n");
    Start();

    // Until the first tick the loading caption stays on screen.
    EXPECT_EQ(ShownName(), "") << "the first tick comes one interval after start-up";
    EXPECT_EQ(Label().Text(), texts::kLoadingCaption);
    EXPECT_TRUE(Label().Visible());

    std::vector<std::string> shown;
    // Each tick lands on a multiple of 2000 ms. One millisecond earlier the load count still
    // equals the number of earlier ticks, and FileIndex runs 0, 1, 2, 0.
    for (int tick = 0; tick < 4; ++tick) {
        Advance(1999);
        EXPECT_EQ(Image1().LoadCount(), tick) << "not before the interval has passed";
        Advance(1);
        shown.push_back(ShownName());
        EXPECT_EQ(board->FileIndex, tick % 3);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a.jpg", "b.png", "C.bmp", "a.jpg"}));
    EXPECT_FALSE(Label().Visible());
    EXPECT_TRUE(Image1().Visible());
    EXPECT_TRUE(board->NextImageTimer->Enabled());
}

TEST_F(SlideCycleTest, ARefreshThatShrinksTheListingWrapsToTheFirstEntry) {
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) {
        AddPicture(name, 0x808080);
    }
    WriteConfig("");
    Start();
    // Five ticks at 5 s each leave FileIndex on the fifth entry, index 4.
    Advance(5000 * 5);
    ASSERT_EQ(board->FileIndex, 4);
    std::filesystem::remove(images.Path() / "4.png");
    std::filesystem::remove(images.Path() / "5.png");
    // The refreshed listing holds three entries, so the next tick's index 5 lies past the end and
    // wraps to 0.
    board->FileListBox.Update();
    Advance(5000);
    EXPECT_EQ(board->FileIndex, 0);
    EXPECT_EQ(ShownName(), "1.png");
}

TEST_F(SlideCycleTest, AFileDeletedAfterListingIsSkippedSilently) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    AddPicture("c.png", 0x0000FF);
    WriteConfig("");
    Start();
    Advance(5000);
    ASSERT_EQ(ShownName(), "a.png");
    std::filesystem::remove(images.Path() / "b.png");

    // The index moves onto the deleted entry, and loading it fails quietly. The old picture
    // remains, no message shows and the timer keeps going, so c.png follows one interval later.
    Advance(5000);
    EXPECT_EQ(board->FileIndex, 1);
    EXPECT_EQ(ShownName(), "a.png") << "the previous picture stays";
    EXPECT_FALSE(Label().Visible());
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    Advance(5000);
    EXPECT_EQ(ShownName(), "c.png");
}

TEST_F(SlideCycleTest, AMissingFileStillShowsItsPathWithShowFileName) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    WriteConfig("ShowFileName=1\n");
    Start();
    Advance(5000);
    // The label joins the folder text with the file name, and images.Text() ends in a separator.
    EXPECT_EQ(Label().Text(), images.Text() + "a.png");
    std::filesystem::remove(images.Path() / "b.png");
    Advance(5000);
    // The path is still shown for the missing entry whose picture could not load.
    EXPECT_EQ(Label().Text(), images.Text() + "b.png");
    EXPECT_EQ(ShownName(), "a.png");
    EXPECT_TRUE(Label().Visible());
}

TEST_F(SlideCycleTest, UnsupportedEntriesAreReportedAndPassedAfterOneInterval) {
    const std::vector<std::string> names = {"image.jpe", "noextension", "report.pdf"};
    for (const std::string& name : names) {
        images.Write(name, "not shown");
    }
    // A mask of * lets every file into the listing, including names the board cannot show.
    WriteConfig("ImagesFileMask=*\n");
    Start();
    // Each interval reports one entry as unsupported with its full path, and the timer stays
    // enabled so the cycle passes on.
    for (const std::string& name : names) {
        Advance(5000);
        EXPECT_EQ(Label().Text(), "Unsupported File: " + images.Text() + name);
        EXPECT_TRUE(Label().Visible());
        EXPECT_TRUE(board->NextImageTimer->Enabled());
    }
}

// The listing runs clip, deck, Photo, site when sorted without regard to case, and each mixed-case
// extension reaches its own handler.
TEST_F(SlideCycleTest, ExtensionsAreDispatchedWithoutRegardToCase) {
    const std::string clip = AddClip("clip.Mp4", sim::SimClip::Endless());
    images.Write("deck.pPtX", "slides");
    images.Write("site.url", "[InternetShortcut]\nURL=http://localhost/\n");
    AddPicture("Photo.Jpg", 0xFF0000);
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(Player().FileName(), clip);
    EXPECT_TRUE(Player().Playing());
    // Videos and presentations stop the slide timer, so the test turns it back on by hand to reach
    // the next entry.
    EXPECT_FALSE(board->NextImageTimer->Enabled()) << "a video leaves the cycle to its player";
    board->NextImageTimer->SetEnabled(true);
    Advance(5000);
    EXPECT_EQ(presentation.shown, (std::vector<std::string>{images.Text() + "deck.pPtX"}));
    board->NextImageTimer->SetEnabled(true);
    Advance(5000);
    EXPECT_EQ(ShownName(), "Photo.Jpg");
    Advance(5000);
    // A shortcut first navigates to about:blank and then to the URL read from the file.
    EXPECT_EQ(Browser().Navigations(),
              (std::vector<std::string>{"about:blank", "http://localhost/"}));
}

// Only notes.txt exists, and the default mask leaves it out.
TEST_F(SlideCycleTest, AnEmptyListingIsReportedAndPausesTheCycle) {
    images.Write("notes.txt", "no picture");
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(Label().Text(), "NO PICTURE FILES LOCATED IN " + images.Text() +
                                  " OR FILE MASK SET TO EXCLUDE ALL PICTURE FILES IN FOLDER");
    EXPECT_TRUE(Label().Visible());
    EXPECT_FALSE(Image1().Visible());
    // The cycle stays paused until something else enables the timer, such as the schedule tick.
    EXPECT_FALSE(board->NextImageTimer->Enabled());
}

TEST_F(SlideCycleTest, IntervalZeroNeverTicksAndTheLoadingCaptionStays) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("NextImageTimer=0\n");
    Start();
    // Ten minutes pass without a single slide tick.
    Advance(600000);
    EXPECT_EQ(Image1().LoadCount(), 0);
    EXPECT_EQ(Label().Text(), texts::kLoadingCaption);
}

TEST_F(SlideCycleTest, AFolderTextWithoutTrailingSeparatorFindsNoFile) {
    AddPicture("a.png", 0xFF0000);
    // This path string has no trailing separator, unlike images.Text().
    const std::string folder = images.Path().string();
    WriteConfig("ImagesFolder=" + folder + "\n");
    Start();
    Advance(5000);
    // The file name is appended straight to the folder text, which gives a path that does not
    // exist.
    EXPECT_EQ(board->FileIndex, 0) << "the folder itself is listed";
    EXPECT_EQ(Image1().LoadCount(), 0) << folder + "a.png does not exist";
    EXPECT_FALSE(Label().Visible()) << "and no message says so";
    EXPECT_TRUE(board->NextImageTimer->Enabled());
}

TEST_F(SlideCycleTest, AFailingItemIsCaughtAndTheBoardKeepsRunning) {
    AddPicture("a.png", 0xFF0000);
    // PNG contents under a JPEG name: the JPEG decoder refuses them.
    std::filesystem::copy_file(images.Path() / "a.png", images.Path() / "b.jpg");
    AddClip("c.mp4", sim::SimClip::FailingToOpen("the video device cannot open"));
    // With RestartOnError=0 the failures can be watched tick by tick.
    WriteConfig("RestartOnError=0\n");
    Start();
    Advance(5000);
    ASSERT_EQ(ShownName(), "a.png");
    const uint32_t red = Image1().CentreColour();

    // Messages are handled once per tick, and the count shows that the failing tick still does so.
    const int messagesBefore = application.ProcessMessagesCount();
    Advance(5000);
    EXPECT_EQ(board->FileIndex, 1);
    EXPECT_EQ(ShownName(), "a.png") << "the old picture stays when decoding fails";
    EXPECT_EQ(Image1().CentreColour(), red);
    EXPECT_EQ(application.ProcessMessagesCount(), messagesBefore + 1)
        << "waiting messages are handled also when the entry failed";
    EXPECT_FALSE(application.ErrorBox().IsOpen()) << "the tick handles its own errors";

    // The clip fails to open on the third tick, and the fourth wraps to a.png. Only the two
    // successful loads of a.png count.
    Advance(5000);
    EXPECT_EQ(board->FileIndex, 2);
    Advance(5000);
    EXPECT_EQ(ShownName(), "a.png");
    EXPECT_EQ(Image1().LoadCount(), 2);
}

// Focus is taken at the start of each tick. When it is refused, the tick ends before the index
// leaves -1 and before any messages are handled.
TEST_F(SlideCycleTest, AWindowThatRefusesTheFocusEndsTheTickBeforeTheAdvance) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("");
    Start();
    Window().SetFocusable(false);
    Advance(5000);
    EXPECT_EQ(board->FileIndex, -1);
    EXPECT_EQ(application.ProcessMessagesCount(), 0) << "the error came before the entry";
}

TEST_F(SlideCycleTest, ForceFocusIsReadAtEveryTick) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("");
    Start();
    Advance(5000);
    EXPECT_EQ(application.BringToFrontCount(), 0);
    // The lower-case [main] section is read at the next tick. ForceFocus then brings the
    // application to the front once, while the window takes focus on every tick, twice by now.
    WriteConfig("[main]\nForceFocus=1\n");
    Advance(5000);
    EXPECT_EQ(application.BringToFrontCount(), 1);
    EXPECT_EQ(Window().FocusCount(), 2);
}

TEST_F(SlideCycleTest, KeepAwakeIsRequestedOnceAtTheFirstTick) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("StopScreenSaver=1\n");
    Start();
    // The screen-saver fake is active from start-up, while the execution state waits for the first
    // tick and is applied only once over three ticks.
    EXPECT_TRUE(screenSaver.active);
    EXPECT_TRUE(executionState.applied.empty()) << "nothing before the first tick";
    Advance(5000 * 3);
    EXPECT_EQ(executionState.applied, (std::vector<bool>{true}));
}

TEST_F(SlideCycleTest, WithoutStopScreenSaverTheMachineIsNeverTold) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("StopScreenSaver=0\n");
    Start();
    Advance(5000 * 3);
    EXPECT_FALSE(screenSaver.active);
    EXPECT_TRUE(executionState.applied.empty());
}

TEST_F(SlideCycleTest, PollingTheDriveRunsTheShellBeforeTheEntryIsShown) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("PollSourceDrive=1\n");
    Start();
    Advance(5000);
    EXPECT_EQ(ShownName(), "a.png");
    // The drive wait handles messages as well as the tick's own round, hence at least two.
    EXPECT_GE(application.ProcessMessagesCount(), 2) << "the wait handles messages too";
}

TEST_F(SlideCycleTest, APictureLargerThanTheWindowIsFittedAndCentred) {
    monitors.monitors = {{0, 0, 1920, 1080}};
    AddPicture("big.png", 0x00FF00, 4000, 3000);
    AddPicture("small.png", 0x0000FF, 800, 600);
    WriteConfig("");
    Start();
    Advance(5000);
    // 4000x3000 scaled by 1080/3000 = 0.36 gives 1440x1080. Centring puts (1920-1440)/2 = 240 on
    // each side.
    EXPECT_EQ(Image1().Shown().placement, (Placement{240, 0, 1440, 1080}));
    EXPECT_EQ(Image1().Shown().image.width, 1440);
    // The centre pixel is the green fill with a full alpha byte.
    EXPECT_EQ(Image1().CentreColour(), 0xFF00FF00u);
    Advance(5000);
    // The 800x600 picture is not enlarged, since Proportional is on and Stretch off. It sits at
    // ((1920-800)/2, (1080-600)/2) = (560, 240).
    EXPECT_EQ(Image1().Shown().placement, (Placement{560, 240, 800, 600}));
}

TEST_F(SlideCycleTest, PlaylistModeWithoutAPlaylistKeepsTheCycleStopped) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("UsePlaylist=1\n");
    Start();
    // Even with the timer forced on, playlist mode loads nothing while no playlist is found.
    board->NextImageTimer->SetEnabled(true);
    Advance(60000);
    EXPECT_EQ(Image1().LoadCount(), 0);
    // rfind at position 0 checks only that the text begins with this prefix.
    EXPECT_EQ(Label().Text().rfind("Cannot find playlist.", 0), 0u);
}

}  // namespace
}  // namespace orvessa::testing
