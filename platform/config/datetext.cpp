#include <ctime>

#include "platform/config/regional.h"
#include "platform/config/textscan.h"

namespace orvessa {

namespace {

// How far back from the current year a two-digit year may fall: the class library's century
// window, so every such year lies within 50 years of now.
constexpr int TwoDigitYearWindow = 50;
constexpr std::size_t MaxDateTextBytes = 64 * 1024;

bool ScanDateSeparator(TextScanner& scanner, const RegionalSettings& settings) {
    return scanner.ScanText(settings.DateSeparator) ||
           scanner.ScanText(settings.SecondDateSeparator) || scanner.ScanText("/") ||
           scanner.ScanText("-") || scanner.ScanText(".");
}

// A separator and the number after it; nothing is taken when either is missing.
std::optional<TextScanner::Number> ScanSeparatedNumber(TextScanner& scanner,
                                                       const RegionalSettings& settings) {
    const std::size_t start = scanner.Position();
    if (ScanDateSeparator(scanner, settings)) {
        if (const std::optional<TextScanner::Number> number = scanner.ScanNumber()) {
            return number;
        }
    }
    scanner.Restore(start);
    return std::nullopt;
}

int YearInWindow(int shortYear, int currentYear) {
    const int centuryBase = currentYear - TwoDigitYearWindow;
    const int year = shortYear + centuryBase / 100 * 100;
    return year < centuryBase ? year + 100 : year;
}

struct DateNumbers {
    TextScanner::Number First;
    TextScanner::Number Second;
    std::optional<TextScanner::Number> Third;
};

std::optional<TDateTime> DateFromNumbers(const DateNumbers& numbers,
                                         const RegionalSettings& settings, TDateTime now) {
    const auto currentYear = [now] { return DecodeDate(now).Year; };
    if (!numbers.Third) {
        const bool dayFirst = settings.Order == DateOrder::DayMonthYear;
        const TextScanner::Number month = dayFirst ? numbers.Second : numbers.First;
        const TextScanner::Number day = dayFirst ? numbers.First : numbers.Second;
        return TryEncodeDate(currentYear(), month.Value, day.Value);
    }
    TextScanner::Number year{};
    TextScanner::Number month{};
    TextScanner::Number day{};
    // A long first number can only be a year, whatever the locale's order.
    if (settings.Order == DateOrder::YearMonthDay || numbers.First.Digits > 2) {
        year = numbers.First;
        month = numbers.Second;
        day = *numbers.Third;
    } else if (settings.Order == DateOrder::DayMonthYear) {
        day = numbers.First;
        month = numbers.Second;
        year = *numbers.Third;
    } else {
        month = numbers.First;
        day = numbers.Second;
        year = *numbers.Third;
    }
    const int fullYear = year.Digits <= 2 ? YearInWindow(year.Value, currentYear()) : year.Value;
    return TryEncodeDate(fullYear, month.Value, day.Value);
}

std::optional<TDateTime> ScanDate(TextScanner& scanner, const RegionalSettings& settings,
                                  TDateTime now) {
    const std::optional<TextScanner::Number> first = scanner.ScanNumber();
    if (!first) {
        return std::nullopt;
    }
    const std::optional<TextScanner::Number> second = ScanSeparatedNumber(scanner, settings);
    if (!second) {
        return std::nullopt;
    }
    const std::optional<TextScanner::Number> third = ScanSeparatedNumber(scanner, settings);
    // A date without its year may close with the separator, as "24.12." is written.
    if (!scanner.ScanText(settings.DateTerminator) && !third) {
        scanner.ScanText(settings.DateSeparator);
    }
    return DateFromNumbers({*first, *second, third}, settings, now);
}

}  // namespace

std::optional<TDateTime> StrToDate(std::string_view text, const RegionalSettings& settings,
                                   TDateTime now) {
    TextScanner scanner(text);
    const std::optional<TDateTime> date = ScanDate(scanner, settings, now);
    if (!date || !scanner.AtEnd()) {
        return std::nullopt;
    }
    return date;
}

std::optional<TDateTime> StrToDateTime(std::string_view text, const RegionalSettings& settings,
                                       TDateTime now) {
    TextScanner scanner(text);
    const std::optional<TDateTime> date = ScanDate(scanner, settings, now);
    if (!date) {
        return std::nullopt;
    }
    // The time must be set off from the date by a blank.
    const bool blankAfterDate = scanner.AtBlank();
    if (scanner.AtEnd()) {
        return date;
    }
    if (!blankAfterDate) {
        return std::nullopt;
    }
    const std::optional<TDateTime> time = StrToTime(scanner.Rest(), settings);
    if (!time) {
        return std::nullopt;
    }
    return CombineDateAndTime(*date, *time);
}

std::string DateToStr(TDateTime value, const RegionalSettings& settings) {
    const std::tm broken = ToTm(value);
    // strftime answers 0 both for a full buffer and for an empty result; a character added to
    // the format tells them apart.
    const std::string format = settings.ShortDateFormat + "|";
    std::string text;
    for (std::size_t size = 64; size <= MaxDateTextBytes; size *= 4) {
        text.resize(size);
        const std::size_t length = std::strftime(text.data(), text.size(), format.c_str(), &broken);
        if (length > 0) {
            text.resize(length - 1);
            return text;
        }
    }
    return {};
}

}  // namespace orvessa
