#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config/datetime.h"

// The regional date and time settings of the C library locale, and the conversions of date
// and time texts that follow them.

namespace orvessa {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct RegionalSettings {
    // The short date as strftime writes it (the locale's D_FMT).
    std::string ShortDateFormat = "%m/%d/%y";
    DateOrder Order = DateOrder::MonthDayYear;
    // The text between the first two fields of the short date ("/", ".", "年").
    std::string DateSeparator = "/";
    // The text between the second and third field where it differs ("月" after "年").
    std::string SecondDateSeparator;
    // The text that ends the short date, if any ("日", or the "." of "%Y. %m. %d.").
    std::string DateTerminator;
    // The text between hours and minutes in the locale's time format (T_FMT).
    std::string TimeSeparator = ":";
    std::string DecimalSeparator = ".";
    std::string AmWord = "AM";
    std::string PmWord = "PM";

    // Settings derived from a D_FMT and a T_FMT text, with the other fields at their
    // defaults; a format without the three date fields or without two time fields leaves the
    // defaults of what it cannot give.
    static RegionalSettings FromFormats(std::string_view shortDateFormat,
                                        std::string_view timeFormat = "%H:%M:%S");
    // The current C library locale (the program calls setlocale(LC_ALL, "") at start).
    static RegionalSettings FromLocale();
};

// A time of day: an hour, optionally the time separator and minutes, then optionally the
// separator and seconds, then optionally "." or the decimal separator and milliseconds (as a
// number: ".5" is 5 ms). An am/pm marker (the locale's word or English "am"/"pm", any case)
// may stand before or after, with or without a blank; with a marker the hour runs 1 to 12 and
// 12 stands for 0 (am) or 12 (pm), without one 0 to 23. ":" is accepted beside the locale's
// separator. Blanks may stand around every part; anything else fails.
std::optional<TDateTime> StrToTime(std::string_view text, const RegionalSettings& settings);

// The short date in the locale's order: two or three numbers between the locale's separators
// (or "/", "-", "."), the locale's terminator optional; a date without a year may also close
// with the separator ("24.12."). Without a year the date falls in the
// year of now; a year of one or two digits falls within 50 years of now's year. Three numbers
// whose first has three or four digits are read as year, month, day whatever the order.
std::optional<TDateTime> StrToDate(std::string_view text, const RegionalSettings& settings,
                                   TDateTime now);

// The short date alone (midnight at its start) or followed by blanks and a time of day.
std::optional<TDateTime> StrToDateTime(std::string_view text, const RegionalSettings& settings,
                                       TDateTime now);

// The date as the short-date format writes it (strftime; names of months and days come from
// the process's LC_TIME). Empty when the format produces an absurdly long text; an invalid
// value throws BoardError.
std::string DateToStr(TDateTime value, const RegionalSettings& settings);

}  // namespace orvessa
