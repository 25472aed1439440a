#pragma once

#include <compare>
#include <ctime>
#include <optional>

// The class library's date-time value: a count of days since 30 December 1899, local time,
// with the time of day as the fraction, so one day is exactly 1.0. Before that day the count
// is negative and the fraction still gives the time of day, counted away from zero: -1.25 is
// 29 December 1899, 06:00. Valid values span 1 January 0001 to 31 December 9999; infinite and
// NaN values are never valid and are never turned into integers.

namespace orvessa {

struct TDateTime {
    double Value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : Value(value) {}

    bool IsValid() const;

    // The moment as a plain number of days that grows with time also before 1899-12-30,
    // which is what comparisons and arithmetic work on.
    double Timeline() const;
    static TDateTime FromTimeline(double days);

    TDateTime AddDays(double days) const { return FromTimeline(Timeline() + days); }

    // Comparisons follow time: -1.75 (29 December, 18:00) is later than -1.25 (06:00).
    friend std::partial_ordering operator<=>(TDateTime a, TDateTime b) {
        return a.Timeline() <=> b.Timeline();
    }
    friend bool operator==(TDateTime a, TDateTime b) { return a.Timeline() == b.Timeline(); }
};

struct CalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct ClockTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Empty when the parts name no date (year 1 to 9999, a real day of the month) or no time of
// day (hour 0 to 23, minute and second 0 to 59, millisecond 0 to 999).
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int milliSecond);
std::optional<TDateTime> TryEncodeDateTime(int year, int month, int day, int hour, int minute,
                                           int second, int milliSecond);

// As the Try forms, but invalid parts throw BoardError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int milliSecond);

// A value with only a date and a value with only a time of day joined into one moment.
TDateTime CombineDateAndTime(TDateTime date, TDateTime time);

// The decoding functions throw BoardError for a value that is not valid. The time of day is
// rounded to the nearest millisecond; a rounding that reaches midnight moves to the next day.
CalendarDate DecodeDate(TDateTime value);
ClockTime DecodeTime(TDateTime value);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);
// The day without its time of day, and the time of day without its day.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// Broken-down local time as the C library keeps it; tm_isdst is left to the C library (-1).
std::tm ToTm(TDateTime value);
// Fields out of their usual range carry over as mktime would carry them.
TDateTime FromTm(const std::tm& time, int milliSecond = 0);

// The local clock now, with milliseconds.
TDateTime NowLocal();

}  // namespace orvessa
