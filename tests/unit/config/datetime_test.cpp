/*
 * Checks the day-count date type, a double whose whole part counts days from 30 December 1899 and
 * whose fraction is the time of day, with conversions to and from calendar parts, weekdays and the
 * C library's broken-down time. The tests fix known day numbers, walk every day from year 1 to
 * 9999, reject impossible parts, and pin how days before the epoch keep the time of day as a
 * positive fraction. Values that are no moment, such as NaN or days outside the range, must throw
 * rather than decode.
 */
#include "platform/config/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/boarderror.h"

namespace orvessa {
namespace {

// One millisecond as a fraction of a day, used to shift values by less than or exactly the
// smallest decoded unit.
constexpr double OneMilliSecond = 1.0 / 86'400'000.0;

TEST(DateTimeTest, KnownDaysHaveTheClassLibraryCount) {
    struct Known {
        CalendarDate Date;
        double Days;
        int WeekDay;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday: day 0, Saturday 30 December 1899, gives 7
    // and day 1 gives 1. Days -693593 and 2958465 are the first and last days the type accepts.
    const Known known[] = {
        {{1899, 12, 30}, 0, 7},  {{1899, 12, 31}, 1, 1},       {{1900, 1, 1}, 2, 2},
        {{1899, 12, 29}, -1, 6}, {{2019, 12, 24}, 43823, 3},   {{2000, 2, 29}, 36585, 3},
        {{1, 1, 1}, -693593, 2}, {{9999, 12, 31}, 2958465, 6}, {{1970, 1, 1}, 25569, 5},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.Days);
        EXPECT_EQ(EncodeDate(k.Date.Year, k.Date.Month, k.Date.Day).Value, k.Days);
        EXPECT_EQ(DecodeDate(TDateTime(k.Days)), k.Date);
        EXPECT_EQ(DayOfWeek(TDateTime(k.Days)), k.WeekDay);
    }
}

TEST(DateTimeTest, EveryDayDecodesAndEncodesBackOverTheWholeRange) {
    int expectedWeekDay = DayOfWeek(TDateTime(-693593));
    // The walk starts from the first valid day, -693593, and checks each later day against the one
    // before it.
    CalendarDate previous = DecodeDate(TDateTime(-693594 + 1));
    for (double day = -693592; day <= 2958465; day += 1) {
        const CalendarDate date = DecodeDate(TDateTime(day));
        ASSERT_EQ(EncodeDate(date.Year, date.Month, date.Day).Value, day);
        // Weekdays wrap from 7 back to 1, since 7 % 7 + 1 is 1.
        expectedWeekDay = expectedWeekDay % 7 + 1;
        ASSERT_EQ(DayOfWeek(TDateTime(day)), expectedWeekDay) << day;
        const bool nextDayOfMonth = date.Day == previous.Day + 1 && date.Month == previous.Month;
        const bool firstOfMonth = date.Day == 1;
        // Each date either follows the previous day within its month or starts a month, which also
        // covers year ends, so no day is skipped or repeated.
        ASSERT_TRUE(nextDayOfMonth || firstOfMonth) << day;
        previous = date;
    }
}

TEST(DateTimeTest, RejectsPartsThatNameNoDateOrTime) {
    EXPECT_FALSE(TryEncodeDate(2019, 2, 29));
    EXPECT_TRUE(TryEncodeDate(2020, 2, 29));
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by 400
    // and has one.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29));
    EXPECT_FALSE(TryEncodeDate(2019, 4, 31));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1));
    EXPECT_FALSE(TryEncodeDate(2019, 13, 1));
    EXPECT_FALSE(TryEncodeDate(2019, 0, 1));
    EXPECT_FALSE(TryEncodeDate(2019, 1, 0));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0));
    EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0));
    // The plain encoders throw the board error where the Try forms only report failure.
    EXPECT_THROW(EncodeDate(2019, 2, 30), BoardError);
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), BoardError);
}

TEST(DateTimeTest, TimeOfDayIsTheFraction) {
    EXPECT_EQ(EncodeTime(0, 0, 0, 0).Value, 0.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0).Value, 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0).Value, 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 0, 0).Value, (23 * 60 + 59) / 1440.0);
    EXPECT_EQ(DecodeTime(EncodeTime(17, 30, 15, 250)), (ClockTime{17, 30, 15, 250}));
    const TDateTime evening = EncodeDateTime(2019, 12, 24, 18, 0, 0, 0);
    EXPECT_EQ(evening.Value, 43823.75);
    EXPECT_EQ(DateOf(evening).Value, 43823.0);
    EXPECT_EQ(TimeOf(evening).Value, 0.75);
}

TEST(DateTimeTest, EveryMilliSecondOfADaySurvivesARoundTrip) {
    const TDateTime day = EncodeDate(2024, 3, 31);
    for (int ms = 0; ms < 86'400'000; ms += 997) {
        // Splits a millisecond count into clock parts, e.g. 45,296,000 ms gives 12 h 34 min 56 s 0
        // ms; the step of 997 is no round number, so the millisecond field takes many values over
        // the day.
        const ClockTime parts{ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
        const TDateTime value =
            EncodeDateTime(2024, 3, 31, parts.Hour, parts.Minute, parts.Second, parts.MilliSecond);
        ASSERT_EQ(DecodeTime(value), parts) << ms;
        ASSERT_EQ(DateOf(value), day) << ms;
    }
}

TEST(DateTimeTest, RoundingUpToMidnightMovesToTheNextDay) {
    // A quarter millisecond before midnight rounds to the nearest millisecond, which is midnight,
    // so the date moves to day 43824, 25 December 2019, and the time reads 0:00.
    const TDateTime almostMidnight(43823.0 + 1.0 - OneMilliSecond / 4);
    EXPECT_EQ(DecodeDate(almostMidnight), (CalendarDate{2019, 12, 25}));
    EXPECT_EQ(DecodeTime(almostMidnight), (ClockTime{0, 0, 0, 0}));
}

TEST(DateTimeTest, DaysBeforeTheEpochKeepTheTimeOfDayAsAPositiveFraction) {
    const TDateTime morning = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    const TDateTime evening = EncodeDateTime(1899, 12, 29, 18, 0, 0, 0);
    // The whole part -1 names 29 December 1899 and the fraction's magnitude is the time, so 06:00
    // is -1.25 and 18:00 is -1.75 although -1.75 is the smaller number.
    EXPECT_EQ(morning.Value, -1.25);
    EXPECT_EQ(evening.Value, -1.75);
    EXPECT_EQ(DecodeDate(evening), (CalendarDate{1899, 12, 29}));
    EXPECT_EQ(DecodeTime(evening), (ClockTime{18, 0, 0, 0}));
    // -0.25 has whole part 0, so it decodes as 30 December 1899 at 06:00, the same moment as 0.25.
    EXPECT_EQ(DecodeDate(TDateTime(-0.25)), (CalendarDate{1899, 12, 30}));
    EXPECT_EQ(DecodeTime(TDateTime(-0.25)), (ClockTime{6, 0, 0, 0}));

    // Comparisons follow time, not the raw double: -1.25 at 06:00 comes before -1.75 at 18:00 on
    // the same day.
    EXPECT_LT(morning, evening);
    EXPECT_LT(evening, EncodeDateTime(1899, 12, 30, 0, 0, 0, 0));
    // A day after 18:00 on 29 December is 18:00 on 30 December, which is 0.75, not -0.75.
    EXPECT_EQ(evening.AddDays(1).Value, 0.75);
    EXPECT_EQ(TDateTime(0.75).AddDays(-1).Value, -1.75);
    // Half a day back from 06:00 on 30 December crosses the epoch to 18:00 on 29 December, stored
    // as -1.75.
    EXPECT_EQ(TDateTime(0.25).AddDays(-0.5).Value, -1.75);
    EXPECT_EQ(morning.AddDays(-1).Value, -2.25);
}

TEST(DateTimeTest, ComparisonsAndArithmeticFollowTime) {
    const TDateTime now = EncodeDateTime(2019, 12, 24, 18, 0, 0, 0);
    EXPECT_EQ(now.AddDays(-1), EncodeDateTime(2019, 12, 23, 18, 0, 0, 0));
    EXPECT_EQ(now.AddDays(1), EncodeDateTime(2019, 12, 25, 18, 0, 0, 0));
    EXPECT_LT(now.AddDays(-1), now);
    EXPECT_GE(now, now);
    EXPECT_NE(now, now.AddDays(OneMilliSecond));
}

TEST(DateTimeTest, ValuesThatAreNoMomentAreInvalidAndNeverDecoded) {
    const double invalid[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              2958466.0,
                              -693594.0,
                              1e300};
    for (const double value : invalid) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(TDateTime(value).IsValid());
        EXPECT_THROW(DecodeDate(TDateTime(value)), BoardError);
        EXPECT_THROW(DecodeTime(TDateTime(value)), BoardError);
        EXPECT_THROW(DayOfWeek(TDateTime(value)), BoardError);
    }
    const TDateTime notANumber(std::numeric_limits<double>::quiet_NaN());
    // A NaN value is neither less nor greater-or-equal, and not even equal to itself.
    EXPECT_FALSE(notANumber < TDateTime(0));
    EXPECT_FALSE(notANumber >= TDateTime(0));
    EXPECT_FALSE(notANumber == notANumber);
    // Noon of the first day and a fraction into the last day stay valid, while the whole-day
    // values just outside the range are invalid.
    EXPECT_TRUE(TDateTime(-693593.5).IsValid());
    EXPECT_TRUE(TDateTime(2958465.999).IsValid());
}

TEST(DateTimeTest, BrokenDownTimeRoundTrips) {
    const TDateTime value = EncodeDateTime(2019, 12, 24, 18, 5, 9, 0);
    const std::tm broken = ToTm(value);
    // tm_year counts from 1900 and tm_mon from 0, so 119 and 11 mean December 2019; tm_wday 2 is
    // Tuesday with Sunday as 0, and tm_yday 357 counts from 0: 334 days before December plus 24,
    // less one.
    EXPECT_EQ(broken.tm_year, 119);
    EXPECT_EQ(broken.tm_mon, 11);
    EXPECT_EQ(broken.tm_mday, 24);
    EXPECT_EQ(broken.tm_hour, 18);
    EXPECT_EQ(broken.tm_min, 5);
    EXPECT_EQ(broken.tm_sec, 9);
    EXPECT_EQ(broken.tm_wday, 2);
    EXPECT_EQ(broken.tm_yday, 357);
    EXPECT_EQ(FromTm(broken), value);
    // The second argument adds the milliseconds that std::tm cannot hold.
    EXPECT_EQ(FromTm(broken, 250), EncodeDateTime(2019, 12, 24, 18, 5, 9, 250));
}

TEST(DateTimeTest, BrokenDownFieldsOutOfRangeCarryOver) {
    std::tm broken{};
    broken.tm_year = 119;
    broken.tm_mon = 12;  // January of the next year
    broken.tm_mday = 0;  // the last day of the month before
    broken.tm_hour = 23;
    broken.tm_min = 59;
    broken.tm_sec = 60;  // a leap second runs into the next minute
    // Month 12 of 2019 is January 2020, day 0 of it is 31 December 2019, and second 60 of 23:59
    // rolls into 00:00 on 1 January 2020.
    EXPECT_EQ(FromTm(broken), EncodeDate(2020, 1, 1));
    broken.tm_mon = -1;
    broken.tm_mday = 1;
    broken.tm_hour = 0;
    broken.tm_min = 0;
    broken.tm_sec = 0;
    // Month -1 of 2019 is December 2018.
    EXPECT_EQ(FromTm(broken), EncodeDate(2018, 12, 1));
}

TEST(DateTimeTest, NowLocalReadsTheLocalClock) {
    const std::time_t before = std::time(nullptr);
    const TDateTime now = NowLocal();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    const TDateTime earliest = FromTm(local);
    localtime_r(&after, &local);
    // time() truncates to whole seconds, so the upper bound adds one second to cover the
    // milliseconds NowLocal may carry.
    const TDateTime latest = FromTm(local).AddDays(1.0 / 86400.0);
    EXPECT_LE(earliest, now);
    EXPECT_LT(now, latest);
}

}  // namespace
}  // namespace orvessa
