/*
 * Turns a valid date into the English name of its weekday or month by indexing a fixed table. An
 * invalid date gives the empty text, so neither table is indexed.
 */
#include <string>

#include "libs/wexutil2/wexutil.h"
#include "platform/config/datetime.h"

namespace {

// Indexed by the class library's day of the week, 1 for Sunday, less one.
constexpr const char16_t* kWeekDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};

constexpr const char16_t* kMonthNames[] = {u"January",   u"February", u"March",    u"April",
                                           u"May",       u"June",     u"July",     u"August",
                                           u"September", u"October",  u"November", u"December"};

}  // namespace

std::u16string TWexUtil::WeekDayof(orvessa::TDateTime day) const {
    if (!day.IsValid()) {
        return {};
    }
    // DayOfWeek runs from 1 to 7, so a Saturday (7) reads index 6.
    return kWeekDayNames[orvessa::DayOfWeek(day) - 1];
}

std::u16string TWexUtil::NameofMonth(orvessa::TDateTime day) const {
    if (!day.IsValid()) {
        return {};
    }
    // DecodeDate gives months 1 to 12, so March (3) reads index 2.
    return kMonthNames[orvessa::DecodeDate(day).Month - 1];
}
