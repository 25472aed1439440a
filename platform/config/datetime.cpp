/*
 * Converts between the day-count value and calendar dates, clock times and the C library's
 * broken-down time. Every decoder passes through Split, which throws BoardError for an invalid
 * value and separates the whole day from the rounded milliseconds. Calendar arithmetic runs on
 * days counted from 1970-01-01 through DaysFromCivil and CivilFromDays, shifted by UnixEpochDay.
 * The throwing encoders wrap the Try forms, and Timeline and FromTimeline translate the
 * away-from-zero fraction of negative values to a count that grows with time.
 */
#include "platform/config/datetime.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/boarderror.h"

namespace orvessa {

namespace {

constexpr std::int64_t MilliSecondsPerDay = 86'400'000;
// 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t UnixEpochDay = 25'569;
// The first and the day after the last valid day, counted from 1899-12-30.
constexpr double FirstValidDay = -693'593.0;
constexpr double EndOfValidDays = 2'958'466.0;

// Division rounded toward negative infinity, where C++ rounds toward zero: FloorDiv(-1, 400) takes
// quotient 0, sees a remainder with differing signs and gives -1, so negative years and days fall
// into the right era, week or day.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // Days before the month in a March-based year: March, index 0, gives 0; January, index 10,
    // gives (1530 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// Inverse of DaysFromCivil; the divisions by 1460, 36524 and 146096 remove leap days so one
// division by 365 gives the year. Day 0 traces to era 4, dayOfEra 135080, yearOfEra 369, dayOfYear
// 306, monthIndex 10: 1 January 1970.
CalendarDate CivilFromDays(std::int64_t daysSinceUnixEpoch) {
    const std::int64_t shifted = daysSinceUnixEpoch + 719'468;
    const std::int64_t era = FloorDiv(shifted, 146'097);
    const std::int64_t dayOfEra = shifted - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const auto month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// month must be 1 to 12; TryEncodeDate tests that first, and its || stops before this call.
int DaysInMonth(int year, int month) {
    static constexpr int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Lengths[month - 1];
}

// A valid value as a whole day (from 1899-12-30) and the milliseconds into it.
struct DayAndMilliSeconds {
    std::int64_t Day;
    std::int64_t MilliSeconds;
};

// The day is truncated toward zero and the fraction taken as its magnitude: -1.25 gives day -1 and
// 21600000 ms (06:00). Rounding can reach a full day, as 0.9999999999 gives 86400000 ms, which
// becomes 0 ms of Day + 1; that is the next day also for negatives, as day -1 is 29 December and
// day 0 is 30 December.
DayAndMilliSeconds Split(TDateTime value) {
    if (!value.IsValid()) {
        throw BoardError("Invalid date-time value " + std::to_string(value.Value));
    }
    const double wholeDays = std::trunc(value.Value);
    const auto fraction = std::fabs(value.Value - wholeDays);
    DayAndMilliSeconds split{static_cast<std::int64_t>(wholeDays),
                             std::llround(fraction * static_cast<double>(MilliSecondsPerDay))};
    if (split.MilliSeconds >= MilliSecondsPerDay) {
        split.MilliSeconds -= MilliSecondsPerDay;
        split.Day += 1;
    }
    return split;
}

// Milliseconds outside one day carry into days by floor division (-3600000 ms becomes the previous
// day at 23:00); FromTimeline then stores day -1 with 21600000 ms, timeline -0.75, as -1.25.
TDateTime FromDayAndMilliSeconds(std::int64_t day, std::int64_t milliSeconds) {
    day += FloorDiv(milliSeconds, MilliSecondsPerDay);
    milliSeconds -= FloorDiv(milliSeconds, MilliSecondsPerDay) * MilliSecondsPerDay;
    return TDateTime::FromTimeline(static_cast<double>(day) +
                                   static_cast<double>(milliSeconds) / MilliSecondsPerDay);
}

}  // namespace

// NaN fails every test. The lower bound sits one day below the first day because negative values
// keep their day by truncation: anything above -693594 lies on 1 January 0001.
bool TDateTime::IsValid() const {
    return std::isfinite(Value) && Value > FirstValidDay - 1.0 && Value < EndOfValidDays;
}

// Mirrors a negative fraction: -1.25 becomes -1 + 0.25 = -0.75. Values between -1 and 0 truncate
// to day zero, so -0.5 gives 0.5, the same moment; NaN is returned as it is.
double TDateTime::Timeline() const {
    if (!(Value < 0.0)) {
        return Value;
    }
    const double wholeDays = std::trunc(Value);
    return wholeDays + (wholeDays - Value);
}

// -0.75 floors to -1 and gives -1 - 0.25 = -1.25; whole negative days stay unchanged.
TDateTime TDateTime::FromTimeline(double days) {
    if (!(days < 0.0)) {
        return TDateTime(days);
    }
    const double wholeDays = std::floor(days);
    return TDateTime(wholeDays - (days - wholeDays));
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    // 1970-01-01 is day 0 here and becomes 25569.
    return TDateTime(static_cast<double>(DaysFromCivil(year, month, day) + UnixEpochDay));
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int milliSecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        milliSecond < 0 || milliSecond > 999) {
        return std::nullopt;
    }
    const std::int64_t milliSeconds =
        ((std::int64_t{hour} * 60 + minute) * 60 + second) * 1000 + milliSecond;
    // 12:00 is 43200000 ms, giving 0.5.
    return TDateTime(static_cast<double>(milliSeconds) / MilliSecondsPerDay);
}

std::optional<TDateTime> TryEncodeDateTime(int year, int month, int day, int hour, int minute,
                                           int second, int milliSecond) {
    const std::optional<TDateTime> date = TryEncodeDate(year, month, day);
    const std::optional<TDateTime> time = TryEncodeTime(hour, minute, second, milliSecond);
    if (!date || !time) {
        return std::nullopt;
    }
    return CombineDateAndTime(*date, *time);
}

TDateTime EncodeDate(int year, int month, int day) {
    if (const std::optional<TDateTime> date = TryEncodeDate(year, month, day)) {
        return *date;
    }
    throw BoardError("Invalid argument to date encode");
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
    if (const std::optional<TDateTime> time = TryEncodeTime(hour, minute, second, milliSecond)) {
        return *time;
    }
    throw BoardError("Invalid argument to time encode");
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int milliSecond) {
    return CombineDateAndTime(EncodeDate(year, month, day),
                              EncodeTime(hour, minute, second, milliSecond));
}

// Keeps only date's whole days and the magnitude of time's fraction, subtracting it for a negative
// day: day -1 with 0.25 gives -1.25.
TDateTime CombineDateAndTime(TDateTime date, TDateTime time) {
    const double timeOfDay = std::fabs(time.Value - std::trunc(time.Value));
    const double day = std::trunc(date.Value);
    return TDateTime(day < 0.0 ? day - timeOfDay : day + timeOfDay);
}

CalendarDate DecodeDate(TDateTime value) {
    return CivilFromDays(Split(value).Day - UnixEpochDay);
}

ClockTime DecodeTime(TDateTime value) {
    const std::int64_t milliSeconds = Split(value).MilliSeconds;
    return {static_cast<int>(milliSeconds / 3'600'000),
            static_cast<int>(milliSeconds / 60'000 % 60),
            static_cast<int>(milliSeconds / 1000 % 60), static_cast<int>(milliSeconds % 1000)};
}

int DayOfWeek(TDateTime value) {
    // 1899-12-30 was a Saturday.
    const std::int64_t day = Split(value).Day;
    // Day 0 is Saturday; adding 6 and taking the floored remainder puts Sunday at 0, so day 0
    // gives 7 and day -1 gives 6, Friday.
    return static_cast<int>(day + 6 - FloorDiv(day + 6, 7) * 7) + 1;
}

TDateTime DateOf(TDateTime value) {
    return TDateTime(static_cast<double>(Split(value).Day));
}

TDateTime TimeOf(TDateTime value) {
    return TDateTime(static_cast<double>(Split(value).MilliSeconds) / MilliSecondsPerDay);
}

// Milliseconds are dropped, as std::tm has no field for them; every part uses the same rounding,
// so a time rounded up to midnight moves date, weekday and day of year together.
std::tm ToTm(TDateTime value) {
    const DayAndMilliSeconds split = Split(value);
    const CalendarDate date = CivilFromDays(split.Day - UnixEpochDay);
    const ClockTime time = DecodeTime(value);
    std::tm result{};
    result.tm_year = date.Year - 1900;
    result.tm_mon = date.Month - 1;
    result.tm_mday = date.Day;
    result.tm_hour = time.Hour;
    result.tm_min = time.Minute;
    result.tm_sec = time.Second;
    result.tm_wday = DayOfWeek(value) - 1;
    // 1 February 1970 gives 31 - 0 = 31.
    result.tm_yday = static_cast<int>(split.Day - UnixEpochDay - DaysFromCivil(date.Year, 1, 1));
    result.tm_isdst = -1;
    return result;
}

TDateTime FromTm(const std::tm& time, int milliSecond) {
    // Floor division carries the month into the year: tm_mon 13 gives February of the next year,
    // tm_mon -1 December of the previous year. Day and clock fields are added as raw counts, so
    // tm_mday 0 is the previous month's last day.
    const std::int64_t year = std::int64_t{time.tm_year} + 1900 + FloorDiv(time.tm_mon, 12);
    const auto month = static_cast<int>(time.tm_mon - FloorDiv(time.tm_mon, 12) * 12) + 1;
    const std::int64_t day = DaysFromCivil(year, month, 1) + UnixEpochDay + (time.tm_mday - 1);
    const std::int64_t milliSeconds =
        ((std::int64_t{time.tm_hour} * 60 + time.tm_min) * 60 + time.tm_sec) * 1000 + milliSecond;
    return FromDayAndMilliSeconds(day, milliSeconds);
}

TDateTime NowLocal() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return FromTm(local, static_cast<int>(now.tv_nsec / 1'000'000));
}

}  // namespace orvessa
