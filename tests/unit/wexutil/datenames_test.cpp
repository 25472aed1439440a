/*
 * Tests that WeekDayof and NameofMonth turn a TDateTime day number into English weekday and month
 * names, and give empty strings for values past the valid range, NaN and infinity. The cases cover
 * every weekday, every month, a leap day and the first and last valid days.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "libs/wexutil2/wexutil.h"
#include "platform/config/datetime.h"

namespace {

using orvessa::EncodeDate;
using orvessa::TDateTime;

struct DateCase {
    const char* label;
    // Day number whose whole part picks the date; the fraction is time of day and must not change
    // the names.
    TDateTime day;
    std::u16string weekDay;
    std::u16string month;
};

void PrintTo(const DateCase& dateCase, std::ostream* out) {
    *out << dateCase.label;
}

class DateNamesTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateNamesTest, NamesTheWeekdayAndTheMonthInEnglish) {
    const TWexUtil util;
    EXPECT_EQ(util.WeekDayof(GetParam().day), GetParam().weekDay);
    EXPECT_EQ(util.NameofMonth(GetParam().day), GetParam().month);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DateNamesTest,
    testing::Values(
        DateCase{"DayZero", TDateTime(0.0), u"Saturday", u"December"},
        DateCase{"TimeOfDayPlaysNoPart", TDateTime(0.999), u"Saturday", u"December"},
        DateCase{"BeforeDayZero", TDateTime(-1.25), u"Friday", u"December"},
        DateCase{"LeapDay", EncodeDate(2024, 2, 29), u"Thursday", u"February"},
        DateCase{"Sunday", EncodeDate(2023, 1, 1), u"Sunday", u"January"},
        DateCase{"Monday", EncodeDate(2023, 5, 1), u"Monday", u"May"},
        DateCase{"Tuesday", EncodeDate(2023, 8, 1), u"Tuesday", u"August"},
        DateCase{"Wednesday", EncodeDate(2023, 3, 1), u"Wednesday", u"March"},
        DateCase{"June", EncodeDate(2023, 6, 1), u"Thursday", u"June"},
        DateCase{"September", EncodeDate(2023, 9, 1), u"Friday", u"September"},
        DateCase{"April", EncodeDate(2023, 4, 1), u"Saturday", u"April"},
        DateCase{"July", EncodeDate(2023, 7, 31), u"Monday", u"July"},
        DateCase{"October", EncodeDate(2023, 10, 31), u"Tuesday", u"October"},
        DateCase{"November", EncodeDate(2023, 11, 30), u"Thursday", u"November"},
        DateCase{"FirstValidDay", EncodeDate(1, 1, 1), u"Monday", u"January"},
        DateCase{"LastValidDay", EncodeDate(9999, 12, 31), u"Friday", u"December"},
        DateCase{"PastTheLastDay", TDateTime(2958466.0), u"", u""},
        DateCase{"NotANumber", TDateTime(std::numeric_limits<double>::quiet_NaN()), u"", u""},
        DateCase{"Infinite", TDateTime(std::numeric_limits<double>::infinity()), u"", u""}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
