// Playlist mode on the virtual clock: order, durations, date windows, misses and the openings.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// One tick as the screen shows it: the picture it loaded ("" when it loaded none) and how
// long until the next tick (-1 when the cycle has stopped).
struct Show {
    // The name ShownName reports, or empty when the tick loaded no picture, even if an earlier one
    // stays on screen.
    std::string name;
    // Milliseconds from this tick to the following one, derived from the timer's due time.
    int64_t stays;
    friend bool operator==(const Show&, const Show&) = default;
};

// gtest uses this overload to print a Show when a comparison fails.
void PrintTo(const Show& show, std::ostream* out) {
    *out << "{" << (show.name.empty() ? "nothing new" : show.name) << ", " << show.stays << "}";
}

// Parameterised tests are named after their cases.
struct CaseName {
    // Works for any case struct with a name field, so each parameterised case is reported under
    // that name.
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

enum class Encoding { Utf8, Utf8WithMark, Utf16LittleEndianWithMark };

// ASCII text in the encodings Windows editors save files in.
std::string Encoded(const std::string& ascii, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8:
            return ascii;
        case Encoding::Utf8WithMark:
            return "\xEF\xBB\xBF" + ascii;
        case Encoding::Utf16LittleEndianWithMark:
            // Breaks out of the switch so that the byte building below handles this encoding.
            break;
    }
    // Each byte is followed by a zero byte after the little-endian mark. This gives valid UTF-16
    // only because the input is ASCII.
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Items 1 to count with the given keys, each naming the file fileName, or pN.png for item N
// when fileName is empty.
std::string NumberedItems(int count, const std::string& fileName, const std::string& keys) {
    std::string text;
    // For a count of 2 with an empty fileName and empty keys, this gives [Item1] with
    // FileName=p1.png and duration=1000, then [Item2] with p2.png. The keys follow duration, so
    // they land inside each item's section.
    for (int item = 1; item <= count; ++item) {
        const std::string number = std::to_string(item);
        text += "[Item" + number +
                "]\nFileName=" + (fileName.empty() ? "p" + number + ".png" : fileName) +
                "\nduration=1000\n" + keys;
    }
    return text;
}

// The label text left when a walk reaches its sixth miss.
constexpr const char* kBrokenPlaylist =
    "Something is wrong with your playlist.ini file. Cannot load any items. Check the structure "
    "of the file, it must be incorrect somewhere";

// Adds playlist writing and tick stepping on top of BoardTest. The Show values returned compare
// directly with expected sequences.
class PlaylistTest : public BoardTest {
  protected:
    void WritePlaylist(const std::string& text, Encoding encoding = Encoding::Utf8) {
        images.Write("playlist.ini", Encoded(text, encoding));
    }

    // Writes the playlist before config.ini and Start, so the board finds it when it opens.
    // UsePlaylist=1 is appended after the caller's keys.
    void StartPlaylist(const std::string& playlist, const std::string& mainKeys = "",
                       Encoding encoding = Encoding::Utf8) {
        WritePlaylist(playlist, encoding);
        WriteConfig(mainKeys + "UsePlaylist=1\n");
        Start();
    }

    // Moves the clock on to the next tick and tells what it showed.
    Show NextTick() {
        // DueAt gives the absolute due time in ms, or a negative value when the timer is off.
        const int64_t due = clock.DueAt(*board->NextImageTimer);
        if (due < 0) {
            ADD_FAILURE() << "the cycle has stopped: no tick is due";
            return {"", -1};
        }
        const int loads = Image1().LoadCount();
        Advance(due - clock.ElapsedMs());
        const int64_t nextDue = clock.DueAt(*board->NextImageTimer);
        // Example: a tick due at 5000 that leaves the timer due at 7000 gives a stays value of
        // 2000.
        return {Image1().LoadCount() > loads ? ShownName() : "",
                nextDue < 0 ? -1 : nextDue - clock.ElapsedMs()};
    }

    std::vector<Show> NextTicks(int count) {
        std::vector<Show> shows;
        for (int i = 0; i < count; ++i) {
            shows.push_back(NextTick());
        }
        return shows;
    }

    // Runs a tick at once, at the clock's present moment.
    Show TickNow() {
        const int loads = Image1().LoadCount();
        // Calls the handler directly without moving the clock, so date windows are judged at the
        // present moment; the interval reported is the one the tick set.
        board->NextImageTimerTimer();
        return {Image1().LoadCount() > loads ? ShownName() : "",
                board->NextImageTimer->Enabled() ? board->NextImageTimer->Interval() : -1};
    }

    // Switches the timer on as the schedule's next tick would, at a moment the test chooses.
    Show TickAfterSwitchingOn() {
        // Needed after a tick that stopped the timer, because otherwise NextTick would find
        // nothing due.
        board->NextImageTimer->SetEnabled(true);
        return NextTick();
    }

    void AddPictures(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            AddPicture(name, 0x808080);
        }
    }

    // A problem shown only in the label counts as no error here: the log must stay empty and no
    // error box may be open.
    bool NoErrorRaised() { return ReadLog().empty() && !application.ErrorBox().IsOpen(); }
};

TEST_F(PlaylistTest, ItemsCycleInPlaylistOrderEachForItsOwnDuration) {
    AddPicture("a.png", 0xFF0000);
    AddPicture("b.png", 0x00FF00);
    AddPicture("photo.jpg", 0x0000FF);
    StartPlaylist(
        "[Item1]\nFileName=b.png\nduration=2000\n"
        "[Item2]\nFileName=PHOTO.JPG\nduration=7000\n"
        "[Item3]\nFileName=a.png\n",
        "NextImageTimer=3000\n");

    // Start shows nothing yet. It only places the walk at Item1 and shows the loading caption.
    EXPECT_EQ(board->PlaylistItem, 1);
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    EXPECT_TRUE(board->NewFilesTimer->Enabled());
    EXPECT_EQ(Label().Text(), texts::kLoadingCaption);
    Advance(2999);
    EXPECT_EQ(Image1().LoadCount(), 0) << "the first tick comes one configured interval later";
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_EQ(board->FileIndex, 1) << "the listing index of the item's file";
    EXPECT_EQ(board->PlaylistItem, 2) << "the next walk starts at the following item";
    EXPECT_FALSE(Label().Visible());

    // Item3 has no duration, so it stays for config.ini's 3000. PHOTO.JPG selects photo.jpg, so
    // file names match without regard to case.
    EXPECT_EQ(NextTicks(5), (std::vector<Show>{{"photo.jpg", 7000},
                                               {"a.png", 3000},
                                               {"b.png", 2000},
                                               {"photo.jpg", 7000},
                                               {"a.png", 3000}}));
    EXPECT_EQ(board->FileIndex, 0);

    // An item without duration stays for config.ini's interval as it reads at that moment.
    WriteConfig("UsePlaylist=1\nNextImageTimer=4000\n");
    // The interval is read at a.png's tick, so only that item changes to 4000.
    EXPECT_EQ(NextTicks(3),
              (std::vector<Show>{{"b.png", 2000}, {"photo.jpg", 7000}, {"a.png", 4000}}));
}

struct WalkCase {
    const char* name;
    std::string playlist;
    std::vector<Show> shows;
    Encoding encoding = Encoding::Utf8;
};

void PrintTo(const WalkCase& walk, std::ostream* out) {
    *out << walk.name;
}

class PlaylistWalkTest : public PlaylistTest, public ::testing::WithParamInterface<WalkCase> {};

// Config.ini sets no interval here, so the first tick comes at the default 5000 ms, and each case
// lists the ticks from there.
TEST_P(PlaylistWalkTest, ShowsTheItemsTheWalkSelects) {
    AddPictures({"a.png", "b.png", "c.png"});
    StartPlaylist(GetParam().playlist, "", GetParam().encoding);
    EXPECT_EQ(NextTicks(static_cast<int>(GetParam().shows.size())), GetParam().shows);
    EXPECT_FALSE(Label().Visible()) << "no message: " << Label().Text();
    EXPECT_TRUE(NoErrorRaised());
}

// A missing Item3 or a keyless Item2 ends the list, and the walk restarts at Item1. A missing file
// is passed over. Names with a folder part never match. Durations that are not whole integers fall
// back to 5000, while the hex forms read as the expected list gives. Section and key names match
// without regard to case, and quotes around values are removed. Both byte order marks are
// understood.
INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistWalkTest,
    ::testing::Values(
        WalkCase{"AGapEndsThePlaylist",
                 "[Item1]\nFileName=a.png\nduration=1000\n"
                 "[Item2]\nFileName=b.png\nduration=2000\n"
                 "[Item4]\nFileName=c.png\nduration=3000\n",
                 {{"a.png", 1000}, {"b.png", 2000}, {"a.png", 1000}, {"b.png", 2000}}},
        WalkCase{"AnItemWithoutKeysCountsAsMissing",
                 "[Item1]\nFileName=a.png\nduration=1000\n"
                 "[Item2]\n; nothing yet\n"
                 "[Item3]\nFileName=b.png\nduration=2000\n",
                 {{"a.png", 1000}, {"a.png", 1000}, {"a.png", 1000}}},
        WalkCase{"AnItemWhoseFileIsMissingIsPassedOverOnEveryRound",
                 "[Item1]\nFileName=a.png\nduration=1000\n"
                 "[Item2]\nFileName=gone.png\nduration=2000\n"
                 "[Item3]\nFileName=c.png\nduration=3000\n",
                 {{"a.png", 1000}, {"c.png", 3000}, {"a.png", 1000}, {"c.png", 3000}}},
        WalkCase{"TheSameFileInTwoItemsKeepsEachItemsDuration",
                 "[Item1]\nFileName=a.png\nduration=1000\n"
                 "[Item2]\nFileName=b.png\nduration=2000\n"
                 "[Item3]\nFileName=a.png\nduration=4000\n",
                 {{"a.png", 1000}, {"b.png", 2000}, {"a.png", 4000}, {"a.png", 1000}}},
        WalkCase{"AFileNameWithAFolderPartIsNeverFound",
                 "[Item1]\nFileName=./a.png\nduration=1000\n"
                 "[Item2]\nFileName=../b.png\nduration=2000\n"
                 "[Item3]\nFileName=c.png\nduration=3000\n",
                 {{"c.png", 3000}, {"c.png", 3000}}},
        WalkCase{"DurationsReadAsIntegers",
                 "[Item1]\nFileName=a.png\nduration=15000ms\n"
                 "[Item2]\nFileName=b.png\nduration=0x3A98\n"
                 "[Item3]\nFileName=c.png\nduration=\n"
                 "[Item4]\nFileName=a.png\nduration=$10\n",
                 {{"a.png", 5000}, {"b.png", 15000}, {"c.png", 5000}, {"a.png", 16}}},
        WalkCase{"SectionsKeysAndQuotesAsTheReaderTakesThem",
                 "[ITEM1]\nfilename=\"A.PNG\"\nDURATION=1000\n"
                 "[item2]\nFILENAME='b.png'\nDuration='2000'\n",
                 {{"a.png", 1000}, {"b.png", 2000}, {"a.png", 1000}}},
        WalkCase{"Utf16WithAByteOrderMark",
                 "[Item1]\r\nFileName=b.png\r\nduration=1000\r\n"
                 "[Item2]\r\nFileName=c.png\r\nduration=2000\r\n",
                 {{"b.png", 1000}, {"c.png", 2000}, {"b.png", 1000}},
                 Encoding::Utf16LittleEndianWithMark},
        WalkCase{"Utf8WithAByteOrderMark",
                 "[Item1]\nFileName=c.png\nduration=1000\n[Item2]\nFileName=a.png\n",
                 {{"c.png", 1000}, {"a.png", 5000}},
                 Encoding::Utf8WithMark}),
    CaseName());

struct WindowCase {
    const char* name;
    std::string window;
    bool eligible;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

class PlaylistWindowTest : public PlaylistTest, public ::testing::WithParamInterface<WindowCase> {};

// The clock reads 15 December 2026, 09:00:00.000 exactly; the short date is month/day/year.
TEST_P(PlaylistWindowTest, AnItemIsShownOnlyWithinItsWindow) {
    AddPictures({"a.png", "b.png"});
    // Item1 carries the case's window lines. Item2 has none, so it is what the tick shows when
    // Item1 is passed over.
    StartPlaylist("[Item1]\nFileName=a.png\n" + GetParam().window + "[Item2]\nFileName=b.png\n");
    EXPECT_EQ(TickNow().name, GetParam().eligible ? "a.png" : "b.png");
    EXPECT_FALSE(Label().Visible()) << "an item outside its window is no miss";
}

// Both bounds include the moment itself. A date alone means the midnight that starts it, so an end
// on the clock's own day is already past at nine. A value that does not convert, or is empty, sets
// no bound. A two-digit year still compares as a date, and an end before the start leaves no
// eligible moment.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlaylistWindowTest,
    ::testing::Values(
        WindowCase{"NoWindow", "", true},
        WindowCase{"StartsLaterToday", "StartDateTime=12/15/2026 10:00\n", false},
        WindowCase{"StartsNowInclusive", "StartDateTime=12/15/2026 9:00\n", true},
        WindowCase{"StartDateAloneIsMidnight", "StartDateTime=12/15/2026\n", true},
        WindowCase{"StartsTomorrow", "StartDateTime=12/16/2026\n", false},
        WindowCase{"EndsNowInclusive", "EndDateTime=12/15/2026 09:00:00\n", true},
        WindowCase{"EndedAMinuteAgo", "EndDateTime=12/15/2026 8:59\n", false},
        WindowCase{"EndDateAloneEndsAtTheMidnightStartingIt", "EndDateTime=12/15/2026\n", false},
        WindowCase{"EndsTomorrow", "EndDateTime=12/16/2026\n", true},
        WindowCase{"TimeWithMarker",
                   "StartDateTime=12/15/2026 8:00am\n"
                   "EndDateTime=12/15/2026 9:30 AM\n",
                   true},
        WindowCase{"TwoDigitYear", "EndDateTime=12/14/26 23:59\n", false},
        WindowCase{"StartDoesNotConvert", "StartDateTime=tomorrow\n", true},
        WindowCase{"EndDoesNotConvert", "EndDateTime=12/45/2026\n", true},
        WindowCase{"EndHourOutOfRange", "EndDateTime=12/14/2026 24:00\n", true},
        WindowCase{"EmptyValues", "StartDateTime=\nEndDateTime=\n", true},
        WindowCase{"EndBeforeStart", "StartDateTime=12/14/2026\nEndDateTime=12/13/2026\n", false}),
    CaseName());

TEST_F(PlaylistTest, WindowsOpenAndCloseAsTheClockMoves) {
    AddPictures({"a.png", "b.png", "c.png"});
    StartPlaylist(
        "[Item1]\nFileName=a.png\nduration=1000\nStartDateTime=12/15/2026 10:00\n"
        "[Item2]\nFileName=b.png\nduration=1000\nEndDateTime=12/15/2026 9:59:59\n"
        "[Item3]\nFileName=c.png\nduration=1000\n");
    // The first tick's result is not checked. At nine, Item1 has not opened, so that tick shows
    // b.png.
    NextTick();
    EXPECT_EQ(NextTicks(3), (std::vector<Show>{{"c.png", 1000}, {"b.png", 1000}, {"c.png", 1000}}))
        << "before ten o'clock";
    // Moving the clock to ten o'clock opens Item1's window and closes Item2's.
    clock.SetNow(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
    EXPECT_EQ(
        NextTicks(4),
        (std::vector<Show>{{"a.png", 1000}, {"c.png", 1000}, {"a.png", 1000}, {"c.png", 1000}}))
        << "from ten o'clock";
    EXPECT_FALSE(Label().Visible());
}

TEST_F(PlaylistTest, ThreeMissingFilesFailTheWalkAtTheSixthMiss) {
    AddPictures({"other.png"});
    StartPlaylist(
        "[Item1]\nFileName=gone1.png\n[Item2]\nFileName=gone2.png\n[Item3]\nFileName=gone3.png\n");
    // The walk wraps after Item3 and goes on until the sixth missing file, so this one tick shows
    // nothing and leaves the timer off.
    EXPECT_EQ(NextTick(), (Show{"", -1}));
    EXPECT_EQ(Label().Text(), kBrokenPlaylist);
    EXPECT_TRUE(Label().Visible());
    EXPECT_FALSE(board->NextImageTimer->Enabled());
    EXPECT_EQ(board->PlaylistItem, 4) << "misses 1, 2, 3, start again, 4, 5, 6 at Item3";
    EXPECT_TRUE(NoErrorRaised());

    // The next walk counts from 0 again and, with the files put in place, selects.
    AddPictures({"gone2.png"});
    // Update re-reads the listing so gone2.png is found. The walk restarts at Item1, passes the
    // still missing gone1.png and selects Item2.
    board->FileListBox.Update();
    EXPECT_EQ(TickAfterSwitchingOn().name, "gone2.png");
    EXPECT_FALSE(Label().Visible());
}

struct IdleCase {
    const char* name;
    std::string playlist;
    // The message the walk leaves, or none.
    const char* message;
};

void PrintTo(const IdleCase& idle, std::ostream* out) {
    *out << idle.name;
}

class PlaylistIdleTest : public PlaylistTest, public ::testing::WithParamInterface<IdleCase> {};

// The board first shows a.png, then the playlist is replaced while it runs.
TEST_P(PlaylistIdleTest, AWalkWithoutAnEligibleItemEnds) {
    AddPictures({"a.png", "b.png"});
    StartPlaylist("[Item1]\nFileName=a.png\nduration=1000\n");
    ASSERT_EQ(NextTick().name, "a.png");
    // The playlist is rewritten after the a.png tick, so the next tick walks the new file.
    WritePlaylist(GetParam().playlist);

    EXPECT_EQ(NextTick(), (Show{"", -1})) << "nothing new is shown and the cycle pauses";
    EXPECT_EQ(ShownName(), "a.png") << "the last picture stays";
    if (GetParam().message == nullptr) {
        EXPECT_FALSE(Label().Visible()) << Label().Text();
    } else {
        EXPECT_EQ(Label().Text(), GetParam().message);
        EXPECT_TRUE(Label().Visible());
    }
    EXPECT_TRUE(NoErrorRaised());

    WritePlaylist("[Item1]\nFileName=b.png\nduration=1000\n");
    // The pause keeps no state that blocks a later walk: an eligible item plus a switched-on timer
    // is enough.
    EXPECT_EQ(TickAfterSwitchingOn(), (Show{"b.png", 1000})) << "and tries again";
}

// Items outside their windows are not misses, so even 10000 of them end the walk without the
// message, as an empty file does. A missing file or an item without FileName is a miss, and
// ItemsWithoutFileName makes two misses a round, reaching six in three rounds.
INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistIdleTest,
    ::testing::Values(
        IdleCase{"EveryWindowClosedOrNotYetOpen",
                 "[Item1]\nFileName=a.png\nEndDateTime=12/14/2026\n"
                 "[Item2]\nFileName=b.png\nStartDateTime=12/16/2026\n",
                 nullptr},
        IdleCase{"AHundredItemsAllClosed", NumberedItems(100, "a.png", "EndDateTime=1/1/2020\n"),
                 nullptr},
        IdleCase{"TenThousandItemsAllClosed",
                 NumberedItems(10000, "a.png", "EndDateTime=1/1/2020\n"), nullptr},
        IdleCase{"NothingLeft", "", nullptr},
        // One miss a round adds up to the sixth miss, so these walks end with the message.
        IdleCase{"OneMissingFileAmongClosedWindows",
                 "[Item1]\nFileName=gone.png\n"
                 "[Item2]\nFileName=a.png\nEndDateTime=12/14/2026\n"
                 "[Item3]\nFileName=b.png\nEndDateTime=12/14/2026\n",
                 kBrokenPlaylist},
        IdleCase{"ItemsWithoutFileName", "[Item1]\nduration=1000\n[Item2]\nduration=2000\n",
                 kBrokenPlaylist}),
    CaseName());

TEST_F(PlaylistTest, TheOnlyEligibleItemAtTheEndOfALongPlaylistIsFoundInOneWalk) {
    AddPictures({"p100.png"});
    // Items 1 to 99 name p100.png but ended long ago. The walk passes them without a miss and
    // reaches Item100 in the same tick.
    StartPlaylist(NumberedItems(99, "p100.png", "EndDateTime=1/1/2020\n") +
                  "[Item100]\nFileName=p100.png\nduration=3000\n");
    EXPECT_EQ(NextTicks(2), (std::vector<Show>{{"p100.png", 3000}, {"p100.png", 3000}}));
}

TEST_F(PlaylistTest, ALargePlaylistStartsAgainAfterItsLastItem) {
    AddPictures({"p1.png", "p9999.png", "p10000.png"});
    // Only p1, p9999 and p10000 exist, so every other item's pN.png is missing.
    StartPlaylist(NumberedItems(10000, "", ""));
    // Setting PlaylistItem directly makes the next walk start at Item9999 instead of Item1.
    board->PlaylistItem = 9999;
    EXPECT_EQ(
        NextTicks(4),
        (std::vector<Show>{{"p9999.png", 1000}, {"p10000.png", 1000}, {"p1.png", 1000}, {"", -1}}))
        << "the files of items 2 to 7 are missing: the fourth walk ends at the sixth miss";
    EXPECT_EQ(Label().Text(), kBrokenPlaylist);
}

TEST_F(PlaylistTest, EditsTakeEffectAtTheNextTick) {
    AddPictures({"a.png", "b.png", "c.png"});
    StartPlaylist("[Item1]\nFileName=a.png\nduration=1000\n[Item2]\nFileName=b.png\n");
    ASSERT_EQ(NextTick().name, "a.png");
    // The playlist is read again at each tick. After a.png the walk stands at Item2, which now
    // names c.png.
    WritePlaylist(
        "[Item1]\nFileName=a.png\nduration=1000\n"
        "[Item2]\nFileName=c.png\nduration=6000\n"
        "[Item3]\nFileName=b.png\nduration=2000\n");
    EXPECT_EQ(NextTicks(3), (std::vector<Show>{{"c.png", 6000}, {"b.png", 2000}, {"a.png", 1000}}));
}

TEST_F(PlaylistTest, Item1RemovedWhileRunningShowsTheRestOnceThenPauses) {
    AddPictures({"a.png", "b.png", "c.png"});
    StartPlaylist(
        "[Item1]\nFileName=a.png\nduration=1000\n"
        "[Item2]\nFileName=b.png\nduration=1000\n"
        "[Item3]\nFileName=c.png\nduration=1000\n");
    ASSERT_EQ(NextTicks(2), (std::vector<Show>{{"a.png", 1000}, {"b.png", 1000}}));
    // Item1 is gone, and the walk stood at Item3 after b.png.
    WritePlaylist("[Item2]\nFileName=b.png\nduration=1000\n[Item3]\nFileName=c.png\n");
    // Item3 has no duration, so it stays for the default 5000. An absent Item1 then ends the walk
    // like a gap, not a miss, so no error or message follows.
    EXPECT_EQ(NextTicks(2), (std::vector<Show>{{"c.png", 5000}, {"", -1}}))
        << "the walk goes on to Item3, then starts again where there is no Item1";
    EXPECT_TRUE(NoErrorRaised());
}

TEST_F(PlaylistTest, AnIdleWalkEndingOnAnItemOfDurationZeroSearchesAgainAtScheduleChecks) {
    AddPictures({"a.png", "b.png"});
    // At nine, Item1 has not started and Item2 has already ended, so the first tick finds nothing
    // and stops the timer.
    StartPlaylist(
        "[Item1]\nFileName=b.png\nduration=1000\nStartDateTime=12/15/2026 10:00\n"
        "[Item2]\nFileName=a.png\nduration=0\nEndDateTime=12/15/2026 8:00\n");
    Advance(5000);
    ASSERT_EQ(Image1().LoadCount(), 0) << "nothing may be shown at nine";
    // After ten, Item1 is open. Within 30000 ms the schedule's checks switch the timer back on,
    // and b.png is shown without the test switching it.
    clock.SetNow(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
    Advance(30000);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_TRUE(NoErrorRaised());
}

TEST_F(PlaylistTest, AFailedItemIsSelectedAgainWhenTheBoardResumes) {
    AddPictures({"a.png"});
    AddClip("clip.mp4", sim::SimClip::FailingToOpen("the clip cannot be opened"));
    // RestartOnError=0 keeps the board running after the clip fails, so the failure can repeat at
    // later ticks.
    StartPlaylist("[Item1]\nFileName=a.png\nduration=1000\n[Item2]\nFileName=clip.mp4\n",
                  "RestartOnError=0\n");
    ASSERT_EQ(NextTick().name, "a.png");
    // Each of these ticks selects clip.mp4 again and fails, and the failure leaves PlaylistItem at
    // 2.
    NextTick();
    NextTick();
    EXPECT_EQ(board->PlaylistItem, 2) << "the failed tick did not move the playlist on";
    const std::string log = ReadLog();
    const std::string onItem = "On Item: " + images.Text() + "clip.mp4";
    const size_t first = log.find(onItem);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(onItem, first + 1), std::string::npos) << "logged at each tick: " << log;
    EXPECT_EQ(ShownName(), "a.png");
}

TEST_F(PlaylistTest, OnlyAnItemWithAnExistingRichTextFileAsksForTheOverlay) {
    AddPictures({"a.png", "b.png", "c.png"});
    images.Write("sale.rtf", "{\\rtf1 Sale}");
    StartPlaylist(
        "[Item1]\nFileName=a.png\nduration=1000\n"
        "[Item2]\nFileName=b.png\nduration=1000\nAddRichText=missing.rtf\n"
        "[Item3]\nFileName=c.png\nduration=1000\nAddRichText=sale.rtf\n",
        "RestartOnError=0\n");
    // The overlay is shown first so the test can see the ticks hide it. Items without an existing
    // rich text file must leave it hidden.
    board->TransparentRichEdit1->Show();
    EXPECT_EQ(NextTicks(2), (std::vector<Show>{{"a.png", 1000}, {"b.png", 1000}}));
    EXPECT_FALSE(board->TransparentRichEdit1->Visible());
    EXPECT_TRUE(NoErrorRaised());
    // The c.png tick names an existing rich text file, so it asks for the overlay, and the lack of
    // one is logged.
    NextTick();
    EXPECT_NE(ReadLog().find(texts::kOverlayNotAvailable), std::string::npos)
        << "this build has no overlay presenter yet, and says so";
}

struct OpeningCase {
    const char* name;
    // Written as playlist.ini in the images folder unless null.
    const char* playlist;
    // The label's text after the opening; {folder} stands for the folder text.
    const char* message;
    bool folderWithoutSeparator = false;
};

void PrintTo(const OpeningCase& opening, std::ostream* out) {
    *out << opening.name;
}

class PlaylistOpeningTest : public PlaylistTest,
                            public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PlaylistOpeningTest, AFailedOpeningShowsWhyAndKeepsTheCycleStopped) {
    const OpeningCase& opening = GetParam();
    AddPictures({"a.png"});
    if (opening.playlist != nullptr) {
        WritePlaylist(opening.playlist);
    }
    // Without the closing separator, the folder text is joined straight to playlist.ini, so the
    // existing playlist is not found.
    const std::string folder =
        opening.folderWithoutSeparator ? images.Path().string() : images.Text();
    // A [MAIN] section names the images folder, so the label's text contains exactly this folder
    // string.
    WriteConfig("[MAIN]\nImagesFolder=" + folder + "\nUsePlaylist=1\n");
    Start();

    std::string expected = opening.message;
    // Replaces the 8-character {folder} placeholder, which each message here holds once.
    expected.replace(expected.find("{folder}"), 8, folder);
    EXPECT_EQ(Label().Text(), expected);
    EXPECT_TRUE(Label().Visible());
    EXPECT_FALSE(board->NextImageTimer->Enabled());
    EXPECT_FALSE(board->NewFilesTimer->Enabled());
    EXPECT_TRUE(board->Schedule->Enabled());

    // However often the schedule switches the timer on, every tick ends at once.
    Advance(60000);
    EXPECT_EQ(Image1().LoadCount(), 0);
    EXPECT_EQ(Label().Text(), expected);
    EXPECT_FALSE(board->NewFilesTimer->Enabled());
}

constexpr const char* kCannotFind =
    "Cannot find playlist. Expecting it in {folder}playlist.ini, if you do not want to use a "
    "playlist then edit config.ini and set UsePlaylist to 0";
constexpr const char* kNoItems =
    "Playlist in {folder}playlist.ini, has no items. Populate with items, or turnoff playlist "
    "in config.ini";

// An empty file, a file without Item1 and an Item1 with no keys all count as having no items, even
// when later items exist.
INSTANTIATE_TEST_SUITE_P(
    Openings, PlaylistOpeningTest,
    ::testing::Values(OpeningCase{"NoPlaylist", nullptr, kCannotFind},
                      OpeningCase{"FolderWithoutClosingSeparator", "[Item1]\nFileName=a.png\n",
                                  kCannotFind, true},
                      OpeningCase{"EmptyFile", "", kNoItems},
                      OpeningCase{"NoItem1", "[Item2]\nFileName=a.png\n", kNoItems},
                      OpeningCase{"Item1WithoutKeys", "[Item1]\n[Item2]\nFileName=a.png\n",
                                  kNoItems}),
    CaseName());

TEST_F(PlaylistTest, APlaylistPathThatIsAFolderIsNoPlaylist) {
    // A directory at the playlist's path fails the check for a playlist file.
    std::filesystem::create_directory(images.Path() / "playlist.ini");
    WriteConfig("UsePlaylist=1\n");
    Start();
    // Only the start of the message is checked, because its end holds the folder text. rfind from
    // position 0 matches only a prefix.
    EXPECT_EQ(Label().Text().rfind("Cannot find playlist. Expecting it in ", 0), 0u);
    EXPECT_FALSE(board->NextImageTimer->Enabled());
}

}  // namespace
}  // namespace orvessa::testing
