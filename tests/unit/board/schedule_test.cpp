// The weekly hours and holidays, on the virtual clock with set dates and times.
#include <gtest/gtest.h>

#include "tests/unit/board/boardfixture.h"

namespace orvessa::testing {
namespace {

// Adds helpers that fire the schedule tick at a chosen wall-clock moment and tell whether the
// board has gone dark.
class ScheduleTest : public BoardTest {
  protected:
    // Moves the virtual clock so that the next schedule tick happens at `moment`, and runs it.
    void ScheduleTickAt(TDateTime moment) {
        // Milliseconds still to run on the virtual clock before the Schedule timer fires.
        const int64_t wait = clock.DueAt(*board->Schedule) - clock.ElapsedMs();
        // Sets the wall clock back by that wait, turned into days at 86,400,000 ms per day, so
        // that it reads exactly `moment` when the timer fires. With 3000 ms left, now becomes
        // `moment` minus 3000/86400000 of a day.
        clock.SetNow(moment.AddDays(-static_cast<double>(wait) / 86400000.0));
        // Running exactly the computed wait is what lands the tick on `moment`, so the wait must
        // be taken before the clock is moved.
        Advance(wait);
    }
    // The board counts as dark while BlankPanel is visible, and every hours and holiday check goes
    // through this.
    bool Dark() { return board->BlankPanel->Visible(); }
    // Three solid-coloured pictures give the cycle entries to show, so a lit board keeps its slide
    // timer running.
    void StartWithPictures(const std::string& keys) {
        AddPicture("a.png", 0xFF0000);
        AddPicture("b.png", 0x00FF00);
        AddPicture("c.png", 0x0000FF);
        WriteConfig(keys);
        Start();
    }
};

// Only Monday has hours here, so other days fall back to the defaults. The section is spelt
// [Schedule] here and [SCHEDULE] in later tests, and both take effect.
constexpr const char* kMondayHours =
    "[Schedule]\nEnableSchedule=1\nMonOn=08:00\nMonOff=17:30\n"
    "OffScheduleText=Closed\n";

// Without EnableSchedule the board never goes dark, yet the schedule tick still re-enables a slide
// timer that an empty listing stopped.
TEST_F(ScheduleTest, WithoutTheScheduleEveryTickLetsAPausedCycleGoOn) {
    images.Write("notes.txt", "no picture");
    WriteConfig("");
    Start();
    Advance(5000);
    ASSERT_FALSE(board->NextImageTimer->Enabled()) << "an empty listing pauses the cycle";
    // From 5 s this reaches the first schedule tick at 10 s.
    Advance(5000);
    EXPECT_TRUE(board->NextImageTimer->Enabled()) << "the schedule tick at 10 s resumes it";
    EXPECT_FALSE(Dark());
}

// Handing over a presentation stops the slide timer. Only the schedule tick restarts it, and the
// next item then waits one full interval.
TEST_F(ScheduleTest, APresentationIsMovedOnByTheNextScheduleTick) {
    images.Write("a.ppt", "slides");
    AddPicture("b.png", 0x00FF00);
    WriteConfig("");
    Start();
    Advance(5000);
    ASSERT_EQ(presentation.shown.size(), 1u);
    ASSERT_FALSE(board->NextImageTimer->Enabled());
    Advance(5000);
    EXPECT_TRUE(board->NextImageTimer->Enabled()) << "the schedule tick at 10 s";
    // This is one millisecond short of the 5000 ms interval counted from the schedule tick, and
    // the presentation left no picture shown.
    Advance(4999);
    EXPECT_EQ(ShownName(), "");
    Advance(1);
    EXPECT_EQ(ShownName(), "b.png");
}

// With UsePlaylist and no playlist, start-up leaves the slide timer off. The schedule tick at 10 s
// turns it on, and the slide tick at 15 s turns it off again without loading anything.
TEST_F(ScheduleTest, AfterAFailedPlaylistOpeningTheTimerRunsButEveryTickStopsAtOnce) {
    AddPicture("a.png", 0xFF0000);
    WriteConfig("UsePlaylist=1\n");
    Start();
    ASSERT_FALSE(board->NextImageTimer->Enabled());
    // Kept so the test can show that the later ticks leave the message untouched.
    const std::string message = Label().Text();
    Advance(10000);
    EXPECT_TRUE(board->NextImageTimer->Enabled());
    Advance(5000);
    EXPECT_FALSE(board->NextImageTimer->Enabled());
    EXPECT_EQ(Image1().LoadCount(), 0);
    EXPECT_EQ(Label().Text(), message);
    EXPECT_TRUE(Label().Visible());
}

TEST_F(ScheduleTest, MondayHoursIncludeBothEnds) {
    struct Case {
        int hour, minute, second, millisecond;
        bool dark;
    };
    // Both ends are inclusive to the millisecond: 08:00:00.000 and 17:30:00.000 are lit, while one
    // millisecond before the on time or after the off time is dark.
    const Case cases[] = {
        {7, 59, 59, 999, true}, {8, 0, 0, 0, false},  {12, 0, 0, 0, false},
        {17, 30, 0, 0, false},  {17, 30, 0, 1, true}, {23, 0, 0, 0, true},
    };
    // The day ticked in every case is a Monday, the only day given hours here.
    StartWithPictures(std::string("[MAIN]\nImagesFolder=") + images.Text() + "\n" + kMondayHours);
    for (const Case& c : cases) {
        ScheduleTickAt(EncodeDateTime(2026, 12, 14, c.hour, c.minute, c.second, c.millisecond));
        EXPECT_EQ(Dark(), c.dark) << c.hour << ":" << c.minute << ":" << c.second << "."
                                  << c.millisecond;
        // The slide timer runs exactly while the board is lit.
        EXPECT_EQ(board->NextImageTimer->Enabled(), !c.dark);
    }
    // The OffScheduleText value fills the blank panel, which covers the whole 1920 by 1080 window
    // and leaves the picture and the label hidden.
    EXPECT_EQ(board->BlankPanel->Text(), "Closed");
    EXPECT_EQ(board->BlankPanel->GetBounds(), (Bounds{0, 0, 1920, 1080}));
    EXPECT_FALSE(Image1().Visible());
    EXPECT_FALSE(Label().Visible());
}

// With no on and off keys, 23:59:00 is still lit while 23:59:10 is dark, so the default off time
// is 23:59 with that minute's start included.
TEST_F(ScheduleTest, WithDefaultHoursOnlyTheLastMinuteOfTheDayIsDark) {
    StartWithPictures(std::string("[MAIN]\nImagesFolder=") + images.Text() +
                      "\n[SCHEDULE]\nEnableSchedule=1\n");
    ScheduleTickAt(EncodeDateTime(2026, 12, 15, 0, 0, 0, 0));
    EXPECT_FALSE(Dark());
    ScheduleTickAt(EncodeDateTime(2026, 12, 15, 23, 59, 0, 0));
    EXPECT_FALSE(Dark());
    ScheduleTickAt(EncodeDateTime(2026, 12, 15, 23, 59, 10, 0));
    EXPECT_TRUE(Dark());
    // Without OffScheduleText the panel carries no text.
    EXPECT_EQ(board->BlankPanel->Text(), "");
}

// Tuesday's off time comes before its on time, so no moment lies between them: 00:30, 05:30,
// 12:30, 22:30 and 23:30 are all dark.
TEST_F(ScheduleTest, AnOffTimeBeforeTheOnTimeLeavesTheDayDark) {
    StartWithPictures(std::string("[MAIN]\nImagesFolder=") + images.Text() +
                      "\n[SCHEDULE]\nEnableSchedule=1\nTueOn=22:00\nTueOff=06:00\n"
                      "MonOn=bad\nMonOff=\n");
    for (int hour : {0, 5, 12, 22, 23}) {
        ScheduleTickAt(EncodeDateTime(2026, 12, 15, hour, 30, 0, 0));
        EXPECT_TRUE(Dark()) << hour;
    }
    // This tick falls on Monday, whose unconvertible and empty values leave the default hours in
    // force, which are lit at noon.
    ScheduleTickAt(EncodeDateTime(2026, 12, 14, 12, 0, 0, 0));
    EXPECT_FALSE(Dark()) << "Monday's keys do not convert: the defaults apply";
}

TEST_F(ScheduleTest, HolidaysKeepTheBoardDarkAllDay) {
    struct Case {
        const char* holidays;
        TDateTime moment;
        bool dark;
    };
    // Holiday key names are free and values are month/day/year. A date without a year matches that
    // day in any year, from just after midnight but not the day after. A two-digit year matches
    // here, and a line without '=' is ignored without an error.
    const Case cases[] = {
        {"first=12/15/2026\nsecond=12/25/2026\nthird=1/1/2027\n",
         EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), true},
        {"later=12/25/2026\n", EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), false},
        {"every year=12/15\n", EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), true},
        {"every year=12/15\n", EncodeDateTime(2031, 12, 15, 0, 0, 5, 0), true},
        {"every year=12/15\n", EncodeDateTime(2031, 12, 16, 12, 0, 0, 0), false},
        {"two digits=12/15/26\n", EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), true},
        {"no value\n", EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holidays);
        // The previous case's board is destroyed first so that each case starts from its own
        // configuration.
        board.reset();
        StartWithPictures(std::string("[MAIN]\nImagesFolder=") + images.Text() +
                          "\n[SCHEDULE]\nEnableSchedule=1\n[holidays]\n" + c.holidays);
        ScheduleTickAt(c.moment);
        EXPECT_EQ(Dark(), c.dark);
        // No case, including the line without a value, opens an error box.
        EXPECT_FALSE(application.ErrorBox().IsOpen());
    }
}

// A holiday value that is not a date opens one error box naming it, while the board stays lit.
// Correcting the file clears the fault at the next schedule tick.
TEST_F(ScheduleTest, AHolidayThatIsNotADateFailsEveryTickUntilCorrected) {
    const std::string folder = std::string("[MAIN]\nImagesFolder=") + images.Text() + "\n";
    StartWithPictures(folder +
                      "[SCHEDULE]\nEnableSchedule=1\n[HOLIDAYS]\nxmas=12/25/2026\n"
                      "party=next friday\n");
    // The first slide tick at 5 s shows the cycle running before any schedule tick.
    Advance(5000);
    ASSERT_TRUE(board->NextImageTimer->Enabled());
    // The schedule ticks at 10, 20 and 30 s all meet the bad value, and the box is still counted
    // as opened once.
    Advance(5000 * 6);
    ASSERT_TRUE(application.ErrorBox().IsOpen());
    EXPECT_EQ(application.ErrorBox().TimesOpened(), 1);
    EXPECT_EQ(application.ErrorBox().Text(),
              StandardErrorReport::FoldedText("'next friday' is not a valid date", 2));
    EXPECT_FALSE(Dark()) << "nothing else changes";
    EXPECT_EQ(board->FileIndex, 0) << "and the cycle goes on";

    // The configuration is read again at the next schedule tick. The bad line is gone and the
    // holiday now falls on the virtual clock's day, so the tick within 10 s darkens the board.
    startDir.Write("config.ini",
                   folder + "[SCHEDULE]\nEnableSchedule=1\n[HOLIDAYS]\nxmas=12/15/2026\n");
    application.ErrorBox().Dismiss();
    Advance(10000);
    EXPECT_TRUE(Dark());
    EXPECT_FALSE(application.ErrorBox().IsOpen());
}

// Going dark freezes the cycle on its current entry. Coming back on restarts the slide timer, so
// the next entry waits one interval from that schedule tick.
TEST_F(ScheduleTest, TheCycleResumesWhereItStoppedOneIntervalAfterTheBoardComesOn) {
    const std::string folder = std::string("[MAIN]\nImagesFolder=") + images.Text() + "\n";
    StartWithPictures(folder + "NextImageTimer=4000\n");
    Advance(8000);
    ASSERT_EQ(ShownName(), "b.png");
    // TueOff=00:00 makes the whole day dark. The write lands before the schedule tick at 10 s,
    // which Advance(2000) reaches from 8 s.
    WriteConfig(folder + "NextImageTimer=4000\n[SCHEDULE]\nEnableSchedule=1\nTueOff=00:00\n");
    Advance(2000);
    ASSERT_TRUE(Dark());
    // While the board is dark the slide timer is off, so a minute passes without leaving index 1.
    Advance(60000);
    EXPECT_EQ(ShownName(), "b.png");
    EXPECT_EQ(board->FileIndex, 1);

    WriteConfig(folder + "NextImageTimer=4000\n");
    // The schedule tick at 80 s lights the board and restarts the slide timer, so c.png comes at
    // 84 s.
    Advance(10000);
    EXPECT_FALSE(Dark());
    EXPECT_EQ(ShownName(), "b.png") << "not before one interval after the schedule tick";
    Advance(4000);
    EXPECT_EQ(ShownName(), "c.png");
    EXPECT_TRUE(Image1().Visible());
}

// A clip longer than the interval keeps the schedule from deciding until it ends.
TEST_F(ScheduleTest, NoDecisionIsMadeWhileAVideoPlays) {
    AddClip("a.mp4", sim::SimClip::EndingAfter(65000));
    AddPicture("b.png", 0x00FF00);
    const std::string folder =
        std::string("[MAIN]\nImagesFolder=") + images.Text() + "\nNextImageTimer=60000\n";
    WriteConfig(folder);
    Start();
    Advance(60000);
    ASSERT_TRUE(Player().Playing());
    // While a clip plays the Schedule timer is off, so no dark decision can interrupt it.
    EXPECT_FALSE(board->Schedule->Enabled());
    WriteConfig(folder + "[SCHEDULE]\nEnableSchedule=1\nTueOff=00:00\n");
    // This reaches 120 s, while the clip started at 60 s and lasting 65 s is still playing.
    Advance(60000);
    EXPECT_FALSE(Dark()) << "the clip is not interrupted";
    // At 125 s the clip ends and the next item is shown at once, not one interval later.
    Advance(5000);
    EXPECT_EQ(ShownName(), "b.png") << "the clip has ended and the next item followed";
    EXPECT_FALSE(Dark());
    // The Schedule timer runs again after the clip, and its first tick darkens the board.
    Advance(10000);
    EXPECT_TRUE(Dark()) << "the first schedule tick after the clip decides";
}

}  // namespace
}  // namespace orvessa::testing
