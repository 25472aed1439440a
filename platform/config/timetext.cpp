/*
 * Parses a time of day with a TextScanner. It reads an optional am/pm marker, the hour, then
 * minutes, seconds and milliseconds in a chain, and then a marker if none stood in front. The
 * marker maps the hour to the 24-hour clock before the four numbers go to TryEncodeTime.
 */
#include "platform/config/regional.h"
#include "platform/config/textscan.h"

namespace orvessa {

namespace {

enum class Meridiem { Am, Pm };

std::optional<Meridiem> ScanMeridiem(TextScanner& scanner, const RegionalSettings& settings) {
    const std::optional<std::size_t> word =
        scanner.ScanWordIgnoringCase({settings.AmWord, "am", settings.PmWord, "pm"});
    if (!word) {
        return std::nullopt;
    }
    // Indices 0 and 1 are the two am words and 2 and 3 the pm words, following the order of the
    // list above.
    return *word < 2 ? Meridiem::Am : Meridiem::Pm;
}

bool ScanTimeSeparator(TextScanner& scanner, const RegionalSettings& settings) {
    return scanner.ScanText(settings.TimeSeparator) || scanner.ScanText(":");
}

bool ScanDecimalSeparator(TextScanner& scanner, const RegionalSettings& settings) {
    return scanner.ScanText(settings.DecimalSeparator) || scanner.ScanText(".");
}

enum class Part { Absent, Present, Broken };

// A part of the time after its separator: a separator without a number breaks the text.
Part ScanPart(TextScanner& scanner, bool separatorFound, int& value) {
    // Without a separator this part and every later one stay 0, so "9 pm" becomes 21:00:00.000.
    if (!separatorFound) {
        return Part::Absent;
    }
    const std::optional<TextScanner::Number> number = scanner.ScanNumber();
    if (!number) {
        return Part::Broken;
    }
    value = number->Value;
    return Part::Present;
}

// The hour on the 24-hour clock, or -1 when it does not fit the marker.
int TwentyFourHour(int hour, std::optional<Meridiem> meridiem) {
    if (!meridiem) {
        return hour;
    }
    if (hour < 1 || hour > 12) {
        return -1;
    }
    // 12 am gives 0, 12 pm gives 12 and 1 pm gives 13.
    return hour % 12 + (*meridiem == Meridiem::Pm ? 12 : 0);
}

}  // namespace

std::optional<TDateTime> StrToTime(std::string_view text, const RegionalSettings& settings) {
    TextScanner scanner(text);
    std::optional<Meridiem> meridiem = ScanMeridiem(scanner, settings);

    const std::optional<TextScanner::Number> hour = scanner.ScanNumber();
    if (!hour) {
        return std::nullopt;
    }
    // Minutes, seconds and milliseconds each need the one before them.
    int minute = 0;
    int second = 0;
    int milliSecond = 0;
    Part part = ScanPart(scanner, ScanTimeSeparator(scanner, settings), minute);
    if (part == Part::Present) {
        part = ScanPart(scanner, ScanTimeSeparator(scanner, settings), second);
    }
    if (part == Part::Present) {
        part = ScanPart(scanner, ScanDecimalSeparator(scanner, settings), milliSecond);
    }
    // A separator without a number, as in "10:" or "10:30:", fails the whole text.
    if (part == Part::Broken) {
        return std::nullopt;
    }
    if (!meridiem) {
        meridiem = ScanMeridiem(scanner, settings);
    }
    // Anything but blanks left after the optional trailing marker rejects the text.
    if (!scanner.AtEnd()) {
        return std::nullopt;
    }
    return TryEncodeTime(TwentyFourHour(hour->Value, meridiem), minute, second, milliSecond);
}

}  // namespace orvessa
