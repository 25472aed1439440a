#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/x11screen.h"
#include "tests/support/tempfolder.h"

namespace orvessa::e2e {

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xE00000;
inline constexpr uint32_t kGreen = 0x00C000;
inline constexpr uint32_t kBlue = 0x0000E0;

// The title of the standard error report's box.
inline constexpr const char* kErrorBoxTitle =
    "Orvessa - display-board player (c) the Orvessa developers";

// Today as the board writes it under LANG=C.UTF-8, whose short date is %m/%d/%y.
std::string TodayInShortDate();

// A change of the colour in the middle of the screen, and when it was seen.
struct ColourChange {
    uint32_t colour;
    std::chrono::steady_clock::time_point at;
};

// The real program on its own virtual display, with a start directory and an images folder.
// Every copy of the program started from the start directory is ended with the test.
class BoardE2ETest : public ::testing::Test {
  protected:
    ~BoardE2ETest() override;
    void TearDown() override;

    // config.ini gets [MAIN] with the images folder and mainKeys, then moreSections.
    void StartBoard(const std::string& mainKeys, const std::string& moreSections = "",
                    const std::vector<std::string>& extraEnvironment = {});
    bool WindowShownTitled(const std::string& title);
    ScreenImage Screen() { return ScreenImage::Capture(xvfb_.Display()); }
    uint32_t CentreColour();
    bool WaitForCentre(uint32_t colour);
    // Watches the middle of the screen until it has changed colour `count` times (the first
    // colour seen counts as a change) or the time is up.
    std::vector<ColourChange> WatchCentre(size_t count, std::chrono::milliseconds limit);
    // Checks the colours seen against the expected ones, in order.
    void ExpectColours(const std::vector<ColourChange>& changes,
                       const std::vector<uint32_t>& expected);
    // Running copies of the program file in the start directory.
    std::vector<pid_t> RunningBoards() const;
    std::string ReadFile(const std::string& name) const;

    XvfbServer xvfb_;
    orvessa::testing::TempFolder startDir_;
    orvessa::testing::TempFolder images_;
    std::optional<BoardProcess> board_;
};

}  // namespace orvessa::e2e
