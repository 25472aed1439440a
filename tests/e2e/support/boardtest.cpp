#include "tests/e2e/support/boardtest.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvessa::e2e {

BoardE2ETest::~BoardE2ETest() {
    for (pid_t pid : RunningBoards()) {
        kill(pid, SIGKILL);
    }
}

void BoardE2ETest::TearDown() {
    if (HasFailure() && board_) {
        // Kept after the test's folders are gone, for whoever looks into the failure.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "orvessa-e2e-failures";
        std::filesystem::create_directories(folder);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string shot =
            (folder / (std::string(test->test_suite_name()) + "." + test->name() + ".png"))
                .string();
        Screen().SavePng(shot);
        std::cerr << "screen saved as " << shot << "\nboard output:\n" << board_->Output() << "\n";
    }
}

void BoardE2ETest::StartBoard(const std::string& mainKeys) {
    startDir_.Write("config.ini", "[MAIN]\nImagesFolder=" + images_.Text() + "\n" + mainKeys);
    board_.emplace(xvfb_.Display(), startDir_.Path());
    board_->Start();
}

uint32_t BoardE2ETest::CentreColour() {
    const ScreenImage screen = Screen();
    return screen.At(screen.Width() / 2, screen.Height() / 2);
}

bool BoardE2ETest::WaitForCentre(uint32_t colour) {
    return WaitUntil([&] { return CloseTo(CentreColour(), colour); });
}

std::vector<pid_t> BoardE2ETest::RunningBoards() const {
    return ProcessesRunning(startDir_.Path() / "orvessa");
}

std::string BoardE2ETest::ReadFile(const std::string& name) const {
    std::ifstream file(startDir_.Path() / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace orvessa::e2e
