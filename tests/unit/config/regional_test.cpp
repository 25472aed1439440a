/*
 * Checks the regional settings and the text conversions built on them. Settings are derived from
 * strftime-style date and time formats, which give the order of day, month and year and the
 * separator words; StrToTime, StrToDate and StrToDateTime read text under those settings and a
 * given current moment, and DateToStr writes the short date back. Each conversion must accept the
 * whole text or fail, and results are compared through a readable description, so failures show
 * calendar fields rather than raw day counts.
 */
#include "platform/config/regional.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvessa {
namespace {

const RegionalSettings MonthFirst = RegionalSettings::FromFormats("%m/%d/%y", "%H:%M:%S");
const RegionalSettings DayFirst = RegionalSettings::FromFormats("%d/%m/%Y", "%H:%M:%S");
const RegionalSettings YearFirst = RegionalSettings::FromFormats("%Y-%m-%d", "%H:%M:%S");
const RegionalSettings Japanese = RegionalSettings::FromFormats("%Y年%m月%d日", "%H時%M分%S秒");
const RegionalSettings Hungarian = RegionalSettings::FromFormats("%Y. %m. %d.", "%H:%M:%S");
const RegionalSettings German = RegionalSettings::FromFormats("%d.%m.%Y", "%H:%M:%S");

// 15 June 2024, 10:00: dates without a year fall in 2024, two-digit years in 1974 to 2073.
const TDateTime Now = EncodeDateTime(2024, 6, 15, 10, 0, 0, 0);

// Wraps the encoder's result in an optional so expected values compare directly with what the
// conversions return.
std::optional<TDateTime> Date(int year, int month, int day) {
    return EncodeDate(year, month, day);
}

std::optional<TDateTime> Time(int hour, int minute, int second = 0, int milliSecond = 0) {
    return EncodeTime(hour, minute, second, milliSecond);
}

// Renders an optional moment as year-month-day hour:minute:second.millisecond, or "fails" when
// empty, so a mismatch reads as calendar fields.
std::string Describe(std::optional<TDateTime> value) {
    if (!value) {
        return "fails";
    }
    const CalendarDate date = DecodeDate(*value);
    const ClockTime time = DecodeTime(*value);
    return std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-" +
           std::to_string(date.Day) + " " + std::to_string(time.Hour) + ":" +
           std::to_string(time.Minute) + ":" + std::to_string(time.Second) + "." +
           std::to_string(time.MilliSecond);
}

TEST(RegionalSettingsTest, DerivesOrderAndSeparatorsFromTheFormats) {
    struct FormatCase {
        std::string_view DateFormat;
        std::string_view TimeFormat;
        DateOrder Order;
        std::string_view DateSeparator;
        std::string_view SecondDateSeparator;
        std::string_view DateTerminator;
        std::string_view TimeSeparator;
    };
    // %D, %F, %T, %r and %R expand to their standard fields, %-d, %e and the O and E modifiers
    // read as the plain field, and %b counts as a month. The Japanese formats give a separator
    // after the year, a second one after the month and a terminator after the day; the Hungarian
    // format's blanks are dropped, leaving "." as both separator and terminator.
    const FormatCase cases[] = {
        {"%m/%d/%y", "%H:%M:%S", DateOrder::MonthDayYear, "/", "", "", ":"},
        {"%d/%m/%Y", "%T", DateOrder::DayMonthYear, "/", "", "", ":"},
        {"%D", "%r", DateOrder::MonthDayYear, "/", "", "", ":"},
        {"%F", "%R", DateOrder::YearMonthDay, "-", "", "", ":"},
        {"%e.%m.%Y", "%H.%M.%S", DateOrder::DayMonthYear, ".", "", "", "."},
        {"%-d/%-m/%Y", "%l:%M:%S %p", DateOrder::DayMonthYear, "/", "", "", ":"},
        {"%Y年%m月%d日", "%H時%M分%S秒", DateOrder::YearMonthDay, "年", "月", "日", "時"},
        {"%Y. %m. %d.", "%H:%M:%S", DateOrder::YearMonthDay, ".", "", ".", ":"},
        {"%d-%b-%Y", "%H:%M", DateOrder::DayMonthYear, "-", "", "", ":"},
        {"%Od/%Om/%Ey", "%OH:%OM", DateOrder::DayMonthYear, "/", "", "", ":"},
        // formats that give no order or separator leave the defaults
        {"", "", DateOrder::MonthDayYear, "/", "", "", ":"},
        {"%d/%m", "%H", DateOrder::MonthDayYear, "/", "", "", ":"},
        {"%Y%m%d", "%H%M", DateOrder::YearMonthDay, "/", "", "", ":"},
        {"%%d/%m/%Y%", "%", DateOrder::MonthDayYear, "/", "", "", ":"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.DateFormat) + " | " + std::string(c.TimeFormat));
        const RegionalSettings settings = RegionalSettings::FromFormats(c.DateFormat, c.TimeFormat);
        EXPECT_EQ(settings.Order, c.Order);
        EXPECT_EQ(settings.DateSeparator, c.DateSeparator);
        EXPECT_EQ(settings.SecondDateSeparator, c.SecondDateSeparator);
        EXPECT_EQ(settings.DateTerminator, c.DateTerminator);
        EXPECT_EQ(settings.TimeSeparator, c.TimeSeparator);
    }
}

TEST(RegionalSettingsTest, ThePosixLocaleIsMonthFirstWithSlashes) {
    // The test program never calls setlocale, so it runs under the "C" locale.
    const RegionalSettings settings = RegionalSettings::FromLocale();
    EXPECT_EQ(settings.ShortDateFormat, "%m/%d/%y");
    EXPECT_EQ(settings.Order, DateOrder::MonthDayYear);
    EXPECT_EQ(settings.DateSeparator, "/");
    EXPECT_EQ(settings.TimeSeparator, ":");
    EXPECT_EQ(settings.DecimalSeparator, ".");
    EXPECT_EQ(settings.AmWord, "AM");
    EXPECT_EQ(settings.PmWord, "PM");
}

struct TextCase {
    std::string_view Text;
    std::optional<TDateTime> Expected;
};

// Runs one conversion over each case and compares descriptions; the trace names the text being
// converted.
void ExpectConversions(const TextCase* begin, const TextCase* end, const auto& convert) {
    for (const TextCase* c = begin; c != end; ++c) {
        SCOPED_TRACE("text \"" + std::string(c->Text) + "\"");
        EXPECT_EQ(Describe(convert(c->Text)), Describe(c->Expected));
    }
}

template <std::size_t N>
void ExpectTimes(const TextCase (&cases)[N], const RegionalSettings& settings) {
    // StrToTime needs no current moment, unlike the date conversions below.
    ExpectConversions(cases, cases + N,
                      [&](std::string_view text) { return StrToTime(text, settings); });
}

template <std::size_t N>
void ExpectDates(const TextCase (&cases)[N], const RegionalSettings& settings, TDateTime now) {
    // The current moment is a parameter here so tests can vary the year used for missing and
    // two-digit years.
    ExpectConversions(cases, cases + N,
                      [&](std::string_view text) { return StrToDate(text, settings, now); });
}

template <std::size_t N>
void ExpectDateTimes(const TextCase (&cases)[N], const RegionalSettings& settings) {
    ExpectConversions(cases, cases + N,
                      [&](std::string_view text) { return StrToDateTime(text, settings, Now); });
}

TEST(StrToTimeTest, ReadsHoursMinutesSecondsAndMarkers) {
    const TextCase cases[] = {
        {"12:00am", Time(0, 0)},
        {"11:59pm", Time(23, 59)},
        {"08:00", Time(8, 0)},
        {"17:30", Time(17, 30)},
        {"8:00 PM", Time(20, 0)},
        {"pm 8", Time(20, 0)},
        {"PM8", Time(20, 0)},
        {"8pm", Time(20, 0)},
        {"12 PM", Time(12, 0)},
        {"12:30 Am", Time(0, 30)},
        {"1 am", Time(1, 0)},
        {"0:00", Time(0, 0)},
        {"8", Time(8, 0)},
        {"23:59:59", Time(23, 59, 59)},
        {"8:00:00.5", Time(8, 0, 0, 5)},
        {"8:00:00.123", Time(8, 0, 0, 123)},
        {"  8:00  ", Time(8, 0)},
        {"8 : 00", Time(8, 0)},
        {"\t17:30\t", Time(17, 30)},
        {"08:05:09 pm", Time(20, 5, 9)},
    };
    ExpectTimes(cases, MonthFirst);
}

TEST(StrToTimeTest, RejectsWhatDoesNotConvertCompletely) {
    // With a marker the hour must be 1 to 12, so "13pm", "0am" and "0:30 pm" fail; a marker may
    // appear only once, a separator must be followed by digits, milliseconds stop at 999, '.' is
    // no time separator under these settings, and a blank cannot stand for a separator.
    const TextCase cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"24:00", std::nullopt},
        {"8:60", std::nullopt},
        {"8:00:60", std::nullopt},
        {"13pm", std::nullopt},
        {"0am", std::nullopt},
        {"0:30 pm", std::nullopt},
        {"8:", std::nullopt},
        {"8:00:", std::nullopt},
        {"8:00:00.", std::nullopt},
        {"8.00", std::nullopt},
        {"8:00 xm", std::nullopt},
        {"am", std::nullopt},
        {"8:00 am pm", std::nullopt},
        {"pm 8 pm", std::nullopt},
        {"8:00am 1", std::nullopt},
        {"eight", std::nullopt},
        {"8:00:00.1000", std::nullopt},
        {"1234567890:00", std::nullopt},
        {"8 00", std::nullopt},
        {"-8:00", std::nullopt},
        {"8:00:00:00", std::nullopt},
        {":30", std::nullopt},
        {"5000ms", std::nullopt},
    };
    ExpectTimes(cases, MonthFirst);
}

TEST(StrToTimeTest, AcceptsTheLocaleWordsAndSeparators) {
    RegionalSettings japanese = Japanese;
    japanese.AmWord = "午前";
    japanese.PmWord = "午後";
    // The locale words work before or after the time, "時" serves as separator, and the English
    // markers still work beside the locale words; hour 0 with a marker fails here too.
    const TextCase japaneseCases[] = {
        {"午後8:00", Time(20, 0)}, {"8:00 午後", Time(20, 0)}, {"午前12:00", Time(0, 0)},
        {"8:00 pm", Time(20, 0)},  {"8時30", Time(8, 30)},     {"午後0:00", std::nullopt},
    };
    ExpectTimes(japaneseCases, japanese);

    RegionalSettings greek = RegionalSettings::FromFormats("%d/%m/%Y", "%r");
    greek.AmWord = "πμ";
    greek.PmWord = "μμ";
    // Markers match without regard to case, Greek letters included.
    const TextCase greekCases[] = {{"8:00 ΜΜ", Time(20, 0)}, {"ΠΜ 8", Time(8, 0)}};
    ExpectTimes(greekCases, greek);

    RegionalSettings finnish = RegionalSettings::FromFormats("%d.%m.%Y", "%H.%M.%S");
    finnish.DecimalSeparator = ",";
    finnish.AmWord.clear();
    finnish.PmWord.clear();
    // With '.' as time separator and ',' as decimal separator, milliseconds follow either one; ':'
    // still separates, "pm" works although the locale words are empty, and ',' cannot separate
    // hours from minutes.
    const TextCase finnishCases[] = {
        {"8.30", Time(8, 30)}, {"8.30.15,5", Time(8, 30, 15, 5)}, {"8.30.15.5", Time(8, 30, 15, 5)},
        {"8:30", Time(8, 30)}, {"8.30 pm", Time(20, 30)},         {"8,30", std::nullopt},
    };
    ExpectTimes(finnishCases, finnish);
}

TEST(StrToDateTest, MonthFirstSettings) {
    // A missing year takes the year of Now, 2024, which makes 2/29 valid; '-' and '.' work like
    // '/', and a four-digit first field is read as the year. Four-digit years are kept as written,
    // so 0019 is the year 19, while more than four digits, names, empty fields, extra fields and a
    // time fail.
    const TextCase cases[] = {
        {"12/24/2019", Date(2019, 12, 24)},
        {"12/24/19", Date(2019, 12, 24)},
        {"12/24", Date(2024, 12, 24)},
        {"2/29", Date(2024, 2, 29)},
        {"1/1/1900", Date(1900, 1, 1)},
        {"12-24-2019", Date(2019, 12, 24)},
        {"12.24.2019", Date(2019, 12, 24)},
        {"2019-12-24", Date(2019, 12, 24)},
        {" 12 / 24 / 2019 ", Date(2019, 12, 24)},
        {"12/24/", Date(2024, 12, 24)},
        {"12/24/0019", Date(19, 12, 24)},
        {"24/12/2019", std::nullopt},
        {"2/30/2019", std::nullopt},
        {"0/1/2019", std::nullopt},
        {"12/24/12345", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
        {"12/24/2019 18:00", std::nullopt},
        {"12/24/2019/1", std::nullopt},
        {"12//24", std::nullopt},
        {"Dec 24", std::nullopt},
        {"12/24x", std::nullopt},
    };
    ExpectDates(cases, MonthFirst, Now);
}

TEST(StrToDateTest, DayFirstSettings) {
    // A leading four-digit year makes "2019/12/24" year first even under day-first settings; 29/2
    // holds only in a leap year.
    const TextCase cases[] = {
        {"24/12/2019", Date(2019, 12, 24)}, {"25/12", Date(2024, 12, 25)},
        {"9/1/19", Date(2019, 1, 9)},       {"24.12.2019", Date(2019, 12, 24)},
        {"2019/12/24", Date(2019, 12, 24)}, {"31/2", std::nullopt},
        {"31/02/2019", std::nullopt},       {"12/24/2019", std::nullopt},
        {"29/2/2023", std::nullopt},        {"29/2/2024", Date(2024, 2, 29)},
    };
    ExpectDates(cases, DayFirst, Now);
}

TEST(StrToDateTest, OtherOrdersAndLocaleSeparators) {
    // With year first, a two-digit first field is still the year, and two fields are month and
    // day.
    const TextCase yearFirst[] = {
        {"2019-12-24", Date(2019, 12, 24)},
        {"19-12-24", Date(2019, 12, 24)},
        {"12-24", Date(2024, 12, 24)},
        {"2019/12/24", Date(2019, 12, 24)},
    };
    ExpectDates(yearFirst, YearFirst, Now);
    // The day terminator may be left off but not doubled, and the slash form still reads.
    const TextCase japanese[] = {
        {"2019年12月24日", Date(2019, 12, 24)}, {"12月24日", Date(2024, 12, 24)},
        {"2019年12月24", Date(2019, 12, 24)},   {"2019/12/24", Date(2019, 12, 24)},
        {"2019年12月24日日", std::nullopt},
    };
    ExpectDates(japanese, Japanese, Now);
    const TextCase hungarian[] = {
        {"2019. 12. 24.", Date(2019, 12, 24)},
        {"2019.12.24", Date(2019, 12, 24)},
        {"12. 24.", Date(2024, 12, 24)},
    };
    ExpectDates(hungarian, Hungarian, Now);
    const TextCase german[] = {
        {"24.12.2019", Date(2019, 12, 24)},
        {"24.12.", Date(2024, 12, 24)},
        {"24.12", Date(2024, 12, 24)},
        {"24.12.19.", std::nullopt},
    };
    ExpectDates(german, German, Now);
}

TEST(StrToDateTest, TwoDigitYearsFallWithinFiftyYearsOfNow) {
    struct WindowCase {
        int NowYear;
        std::string_view Text;
        int Year;
    };
    // A two-digit year falls from 50 years before to 49 after the current year: in 2024, 74 is
    // 1974 and 73 is 2073; in 1999, 49 is 1949 and 48 is 2048. One digit is windowed too, while
    // three digits are kept as written, so 074 is the year 74.
    const WindowCase cases[] = {
        {2024, "1/1/73", 2073}, {2024, "1/1/74", 1974}, {2024, "1/1/00", 2000},
        {2024, "1/1/0", 2000},  {2024, "1/1/99", 1999}, {2050, "1/1/99", 2099},
        {2050, "1/1/00", 2000}, {1999, "1/1/49", 1949}, {1999, "1/1/48", 2048},
        {2024, "1/1/074", 74},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.NowYear) + " " + std::string(c.Text));
        const std::optional<TDateTime> date =
            StrToDate(c.Text, MonthFirst, EncodeDate(c.NowYear, 6, 15));
        ASSERT_TRUE(date);
        EXPECT_EQ(DecodeDate(*date), (CalendarDate{c.Year, 1, 1}));
    }
}

TEST(StrToDateTimeTest, ShortDateThenOptionalTime) {
    // The time follows the date after blanks; without a blank the text fails, as does any text
    // after the date or time and a time alone, and 0:00 gives the plain date.
    const TextCase cases[] = {
        {"24/12/2019 18:00", EncodeDateTime(2019, 12, 24, 18, 0, 0, 0)},
        {"24/12/2019", Date(2019, 12, 24)},
        {"24/12/2019 6:00 pm", EncodeDateTime(2019, 12, 24, 18, 0, 0, 0)},
        {" 24/12/2019   18:00:30 ", EncodeDateTime(2019, 12, 24, 18, 0, 30, 0)},
        {"24/12 18:00", EncodeDateTime(2024, 12, 24, 18, 0, 0, 0)},
        {"24/12/19 0:00", Date(2019, 12, 24)},
        {"24/12/201918:00", std::nullopt},
        {"24/12/2019 25:00", std::nullopt},
        {"24/12/2019 18:00 x", std::nullopt},
        {"24/12/2019 x", std::nullopt},
        {"18:00", std::nullopt},
        {"", std::nullopt},
    };
    ExpectDateTimes(cases, DayFirst);
}

TEST(StrToDateTimeTest, DatesBeforeTheEpochCarryTheirTimeAsThoseValuesDo) {
    // Matches the encoders' convention for days before the epoch: 29 December 1899 at 06:00 is
    // -1.25.
    const std::optional<TDateTime> value = StrToDateTime("12/29/1899 6:00", MonthFirst, Now);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Value, -1.25);
}

TEST(DateToStrTest, WritesTheShortDateOfTheFormat) {
    const TDateTime ninthOfJanuary = EncodeDateTime(2019, 1, 9, 17, 45, 0, 0);
    struct FormatCase {
        std::string_view Format;
        std::string_view Text;
    };
    // %-d drops the leading zero and %e pads with a blank; an empty format writes nothing.
    const FormatCase cases[] = {
        {"%d/%m/%Y", "09/01/2019"},
        {"%m/%d/%y", "01/09/19"},
        {"%-d/%m/%Y", "9/01/2019"},
        {"%e.%m.%Y", " 9.01.2019"},
        {"%Y年%m月%d日", "2019年01月09日"},
        {"%F", "2019-01-09"},
        {"", ""},
    };
    for (const FormatCase& c : cases) {
        RegionalSettings settings;
        // Only the format is set on default settings; each case's text differs just by its format.
        settings.ShortDateFormat = c.Format;
        EXPECT_EQ(DateToStr(ninthOfJanuary, settings), c.Text) << c.Format;
    }
}

TEST(DateToStrTest, WhatItWritesReadsBack) {
    // Every written date must read back; 2069 written by MonthFirst as "69" returns as 2069
    // because Now in 2024 puts 69 in the window 1974 to 2073.
    for (const RegionalSettings* settings :
         {&MonthFirst, &DayFirst, &YearFirst, &Japanese, &Hungarian, &German}) {
        for (const TDateTime date :
             {EncodeDate(2019, 12, 24), EncodeDate(2001, 2, 3), EncodeDate(2069, 11, 30)}) {
            const std::string text = DateToStr(date, *settings);
            EXPECT_EQ(Describe(StrToDate(text, *settings, Now)), Describe(date)) << text;
        }
    }
}

}  // namespace
}  // namespace orvessa
