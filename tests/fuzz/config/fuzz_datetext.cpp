// Feeds arbitrary texts to the integer, time and date conversions and arbitrary numbers to the
// date-time value. The first byte picks the regional settings: one of a fixed set, or settings
// made from a short-date format taken from the input up to its first line feed.
// Checks that converted values are valid and that written dates read back.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/config/regional.h"
#include "platform/config/strtoint.h"

namespace {

using orvessa::RegionalSettings;
using orvessa::TDateTime;

const RegionalSettings& FixedSettings(std::uint8_t choice) {
    static const RegionalSettings settings[] = {
        RegionalSettings::FromFormats("%m/%d/%Y", "%H:%M:%S"),
        RegionalSettings::FromFormats("%d/%m/%Y", "%H:%M:%S"),
        RegionalSettings::FromFormats("%Y-%m-%d", "%H:%M:%S"),
        RegionalSettings::FromFormats("%d.%m.%Y", "%H.%M.%S"),
        RegionalSettings::FromFormats("%Y年%m月%d日", "%H時%M分%S秒"),
        RegionalSettings::FromFormats("%Y. %m. %d.", "%r"),
    };
    return settings[choice % std::size(settings)];
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void ConvertText(std::string_view text, const RegionalSettings& settings, bool fixedFormat) {
    const TDateTime now = orvessa::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0);
    orvessa::StrToInt(text);
    if (const auto time = orvessa::StrToTime(text, settings)) {
        Require(time->Value >= 0.0 && time->Value < 1.0);
    }
    if (const auto dateTime = orvessa::StrToDateTime(text, settings, now)) {
        Require(dateTime->IsValid());
    }
    const auto date = orvessa::StrToDate(text, settings, now);
    if (!date) {
        return;
    }
    Require(date->IsValid() && date->Value == std::trunc(date->Value));
    const std::string written = orvessa::DateToStr(*date, settings);
    // Years below 100 are written with fewer than three digits and read back near now.
    if (fixedFormat && orvessa::DecodeDate(*date).Year >= 100) {
        Require(orvessa::StrToDate(written, settings, now) == date);
    }
}

void UseAsValue(const std::uint8_t* data, std::size_t size) {
    double number = 0;
    if (size < sizeof number) {
        return;
    }
    std::memcpy(&number, data, sizeof number);
    const TDateTime value(number);
    const TDateTime later = value.AddDays(1.5);
    static_cast<void>(value < later);
    if (!value.IsValid()) {
        return;
    }
    const orvessa::CalendarDate date = orvessa::DecodeDate(value);
    const orvessa::ClockTime time = orvessa::DecodeTime(value);
    if (date.Year > 9999) {
        return;  // the last moment of 9999 rounded up to the next millisecond
    }
    Require(orvessa::TryEncodeDateTime(date.Year, date.Month, date.Day, time.Hour, time.Minute,
                                       time.Second, time.MilliSecond)
                .has_value());
    const TDateTime back = orvessa::FromTm(orvessa::ToTm(value), time.MilliSecond);
    Require(orvessa::DecodeDate(back) == date && orvessa::DecodeTime(back) == time);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    UseAsValue(data + 1, size - 1);
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] < 0x80) {
        ConvertText(input, FixedSettings(data[0]), true);
        return 0;
    }
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) {
        return 0;
    }
    const RegionalSettings settings =
        RegionalSettings::FromFormats(input.substr(0, lineEnd), input.substr(0, lineEnd));
    ConvertText(input.substr(lineEnd + 1), settings, false);
    return 0;
}
