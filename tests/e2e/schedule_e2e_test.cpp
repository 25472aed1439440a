// The weekly hours with the real program: dark outside them, pictures again once they include now.
#include <gtest/gtest.h>

#include <ctime>

#include "tests/e2e/support/boardtest.h"
#include "tests/support/pictures.h"

namespace orvessa::e2e {
namespace {

using orvessa::testing::WriteSolidPicture;

using ScheduleTest = BoardE2ETest;

// Returns today's local weekday as the schedule keys' prefix. tm_wday counts from Sunday as 0,
// matching the array, so on a Wednesday the keys are WedOn and WedOff.
std::string TodaysKeyPrefix() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return kDays[local.tm_wday];
}

// An exact match with no tolerance, unlike CloseTo.
bool Black(uint32_t rgb) {
    return rgb == kBlack;
}

TEST_F(ScheduleTest, OutsideItsHoursTheBoardIsDarkWithTheOffTextAndComesBackAfterAnEdit) {
    WriteSolidPicture(images_.Path() / "a.png", 640, 480, kGreen);
    const std::string day = TodaysKeyPrefix();
    // An on period of one instant at midnight: now is outside it.
    StartBoard("NextImageTimer=1000\n[SCHEDULE]\nEnableSchedule=1\n" + day + "On=00:00\n" + day +
               "Off=00:00\nOffScheduleText=Closed for today\n");

    // The off text must show in the band from row 520 to 560, with no green from the picture in
    // the area below it.
    ASSERT_TRUE(WaitUntil([&] {
        const ScreenImage screen = Screen();
        return screen.Any(760, 520, 400, 40, Reddish) &&
               !screen.Any(760, 560, 400, 100, [](uint32_t c) { return CloseTo(c, kGreen); });
    })) << "the first schedule tick, 10 s after start, covers the board";
    const ScreenImage dark = Screen();
    // Checks columns 4 to 1915 and rows 4 to 499, leaving out the four-pixel bevel at the edges.
    EXPECT_FALSE(dark.Any(4, 4, 1912, 496, [](uint32_t c) { return !Black(c) && !Reddish(c); }))
        << "black everywhere above the centred text, inside the panel's bevel";
    EXPECT_TRUE(Black(dark.At(960, 900)));

    // Rewriting config.ini with the schedule disabled must bring the picture back without a
    // restart; the 20 s limit leaves room for the next schedule tick.
    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() +
                                      "\nNextImageTimer=1000\n[SCHEDULE]\nEnableSchedule=0\n");
    EXPECT_TRUE(
        WaitUntil([&] { return CloseTo(CentreColour(), kGreen); }, std::chrono::seconds(20)));
}

}  // namespace
}  // namespace orvessa::e2e
