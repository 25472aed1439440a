/*
 * Checks that a standard error report shows one simulated error box at a time. Reports that arrive
 * while the box is open replace its text with a folded form that counts them, and a report after
 * the box is dismissed opens a fresh box with no count.
 */
#include "platform/errorreport.h"

#include <gtest/gtest.h>

#include "platform/sim/simapplication.h"

namespace orvessa {
namespace {

using sim::SimErrorBox;

TEST(StandardErrorReportTest, OneBoxAtATimeWithRepeatsFoldedIntoIt) {
    SimErrorBox box;
    StandardErrorReport report(box, "Board");
    report.Report("folder gone");
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(box.Caption(), "Board");
    EXPECT_EQ(box.Text(), "folder gone");

    report.Report("folder gone");
    report.Report("still gone");
    EXPECT_EQ(box.TimesOpened(), 1);
    // Two reports followed the one that opened the box, so the folded count is 2. The repeat of
    // the same text counts as well.
    EXPECT_EQ(box.Text(), StandardErrorReport::FoldedText("still gone", 2));
    EXPECT_NE(box.Text().find("still gone"), std::string::npos);
    EXPECT_NE(box.Text().find("2 more times"), std::string::npos);

    box.Dismiss();
    EXPECT_FALSE(report.BoxOpen());
    report.Report("again");
    EXPECT_EQ(box.TimesOpened(), 2);
    EXPECT_EQ(box.Text(), "again") << "a new box starts without the old count";
}

}  // namespace
}  // namespace orvessa
