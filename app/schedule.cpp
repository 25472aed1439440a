// The weekly hours and the holidays: outside them the board is covered and the cycle pauses.
#include <vector>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/boarderror.h"
#include "platform/config/regional.h"

namespace orvessa {

namespace {

TDateTime TimeFromText(const char* text, const RegionalSettings& settings) {
    return StrToTime(text, settings).value_or(TDateTime{});
}

}  // namespace

void TMainFrm::ScheduleTimer() {
    if (!ConfigIni->ReadBool(keys::kScheduleUpper, keys::kEnableSchedule, false)) {
        NextImageTimer->SetEnabled(true);
        BlankPanel->Hide();
        return;
    }
    if (TodayIsHoliday()) {
        BlankBoard();
        return;
    }
    const RegionalSettings& settings = ConfigIni->Settings();
    const keys::DayKeys& today = keys::kDayKeys[DayOfWeek(services_.clock.Now()) - 1];
    const TDateTime on = ConfigIni->ReadTime(keys::kSchedule, today.on,
                                             TimeFromText(keys::kDefaultOnTime, settings));
    const TDateTime off = ConfigIni->ReadTime(keys::kSchedule, today.off,
                                              TimeFromText(keys::kDefaultOffTime, settings));
    // Both ends belong to the on period; an off time before the on time leaves the day dark.
    if (TimeOf(services_.clock.Now()) >= on && off >= TimeOf(services_.clock.Now())) {
        BlankPanel->Hide();
        NextImageTimer->SetEnabled(true);
        return;
    }
    BlankBoard();
}

bool TMainFrm::TodayIsHoliday() {
    std::vector<std::string> names;
    ConfigIni->ReadSection(keys::kHolidays, names);
    const TDateTime now = services_.clock.Now();
    bool holiday = false;
    // Every entry is converted, so a value that is not a date is reported on every day.
    for (const std::string& name : names) {
        const std::string value =
            ConfigIni->ReadString(keys::kHolidays, name, keys::kDefaultHoliday);
        const std::optional<TDateTime> date = StrToDate(value, ConfigIni->Settings(), now);
        if (!date) {
            throw BoardError("'" + value + "' is not a valid date");
        }
        holiday = holiday || DateOf(*date) == DateOf(now);
    }
    return holiday;
}

void TMainFrm::BlankBoard() {
    Image1->Hide();
    VideoPanel->Hide();
    WebBrowser1->Hide();
    NoFilesLabel->Hide();
    const Bounds window = MainFrm.GetBounds();
    BlankPanel->SetBounds({0, 0, window.width, window.height});
    BlankPanel->SetText(ConfigIni->ReadString(keys::kSchedule, keys::kOffScheduleText, ""));
    BlankPanel->Show();
    NextImageTimer->SetEnabled(false);
}

}  // namespace orvessa
