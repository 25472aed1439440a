/*
 * Shared base for the end-to-end tests, which run the real program on the test's own virtual
 * display and judge it from outside. StartBoard writes config.ini into the start folder and
 * launches the board from there. The helpers then poll screenshots, window titles and the
 * processes run from that folder until a condition holds or time runs out. The destructor kills
 * any copy still running. TearDown runs first and, after a failure, keeps a screenshot and the
 * board's output.
 */
#include "tests/e2e/support/boardtest.h"

#include <signal.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvessa::e2e {

// Kills every board still running from the start folder, including copies the test did not start
// itself. SIGKILL skips the board's close handling.
BoardE2ETest::~BoardE2ETest() {
    for (pid_t pid : RunningBoards()) {
        kill(pid, SIGKILL);
    }
}

// Runs only when the test failed and a board was started; the screenshot is written to a folder
// that outlives the test's own.
void BoardE2ETest::TearDown() {
    if (HasFailure() && board_) {
        // Kept after the test's folders are gone, for whoever looks into the failure.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "orvessa-e2e-failures";
        std::filesystem::create_directories(folder);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The file is named by suite and test, e.g.
        // ClosingTest.RebootLeavesExactlyOneFreshCopy.png.
        const std::string shot =
            (folder / (std::string(test->test_suite_name()) + "." + test->name() + ".png"))
                .string();
        Screen().SavePng(shot);
        std::cerr << "screen saved as " << shot << "\nboard output:\n" << board_->Output() << "\n";
    }
}

std::string TodayInShortDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Two-digit month, day and year, separated by slashes: eight characters, well within the
    // buffer.
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

void BoardE2ETest::StartBoard(const std::string& mainKeys, const std::string& moreSections,
                              const std::vector<std::string>& extraEnvironment) {
    // config.ini is written afresh on each start. mainKeys must end with a newline, and
    // moreSections must open its own [SECTION] header, since both are appended as they are.
    startDir_.Write("config.ini",
                    "[MAIN]\nImagesFolder=" + images_.Text() + "\n" + mainKeys + moreSections);
    // emplace destroys any earlier board object before building the new one.
    board_.emplace(xvfb_.Display(), startDir_.Path());
    board_->Start(extraEnvironment);
}

bool BoardE2ETest::WindowShownTitled(const std::string& title) {
    const std::vector<std::string> titles = VisibleWindowTitles(xvfb_.Display());
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// On the 1920 by 1080 screen this is the pixel at (960, 540).
uint32_t BoardE2ETest::CentreColour() {
    const ScreenImage screen = Screen();
    return screen.At(screen.Width() / 2, screen.Height() / 2);
}

bool BoardE2ETest::WaitForCentre(uint32_t colour) {
    return WaitUntil([&] { return CloseTo(CentreColour(), colour); });
}

// Polls as fast as screenshots come. The first colour is always kept, and later ones only when not
// CloseTo the last kept one. Each change is stamped when it is seen, and the list stops at count
// changes or at the limit, whichever comes first.
std::vector<ColourChange> BoardE2ETest::WatchCentre(size_t count, std::chrono::milliseconds limit) {
    std::vector<ColourChange> changes;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && changes.size() < count) {
        const uint32_t colour = CentreColour();
        if (changes.empty() || !CloseTo(colour, changes.back().colour)) {
            changes.push_back({colour, std::chrono::steady_clock::now()});
        }
    }
    return changes;
}

void BoardE2ETest::ExpectColours(const std::vector<ColourChange>& changes,
                                 const std::vector<uint32_t>& expected) {
    // A size mismatch is fatal, so the loop below never reads past either vector.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(CloseTo(changes[i].colour, expected[i]))
            << "change " << i << " shows " << std::hex << changes[i].colour;
    }
}

// Matched by the program's path in this test's start folder, so boards run from other folders are
// not counted.
std::vector<pid_t> BoardE2ETest::RunningBoards() const {
    return ProcessesRunning(startDir_.Path() / "orvessa");
}

// Reads the file as raw bytes; a missing file gives an empty string.
std::string BoardE2ETest::ReadFile(const std::string& name) const {
    std::ifstream file(startDir_.Path() / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace orvessa::e2e
