// The standard error report of the real program: a modal box, and the board keeps running.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/x11screen.h"
#include "tests/support/tempfolder.h"

namespace orvessa::e2e {
namespace {

using orvessa::testing::TempFolder;

constexpr const char* kTitle = "Orvessa - display-board player (c) the Orvessa developers";

TEST(ErrorReportTest, AFailedStartUpShowsOneBoxAndTheProgramKeepsRunning) {
    XvfbServer xvfb;
    TempFolder startDir;
    startDir.Write("config.ini", "[MAIN]\nShowOnMonitor=-1\n");
    BoardProcess board(xvfb.Display(), startDir.Path());
    board.Start();
    auto boxes = [&] {
        const std::vector<std::string> titles = VisibleWindowTitles(xvfb.Display());
        return std::count(titles.begin(), titles.end(), kTitle);
    };
    ASSERT_TRUE(WaitUntil([&] { return boxes() == 1; })) << board.Output();
    EXPECT_TRUE(board.Running());
}

}  // namespace
}  // namespace orvessa::e2e
