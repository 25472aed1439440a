/*
 * Implements the board fixture and the recording presenter. Tests write config.ini and media into
 * two temporary folders, then call Start to build TMainFrm from the fixture's factory and
 * services. They then advance the virtual clock and read ERROR.LOG and the "starts" file that the
 * recording script appends to. The board is destroyed before the working directory is restored.
 */
#include "tests/unit/board/boardfixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/boarderror.h"

namespace orvessa::testing {

void RecordingPresenter::Present(const std::string& path) {
    if (whilePresenting) {
        whilePresenting();
    }
    // With innerError set, the thrown BoardError carries failWith, even when failWith is empty,
    // and nests a BoardError with innerError.
    if (!innerError.empty()) {
        try {
            throw BoardError(innerError);
        } catch (...) {
            std::throw_with_nested(BoardError(failWith));
        }
    }
    if (!failWith.empty()) {
        throw BoardError(failWith);
    }
    // Only a present that did not throw is recorded.
    shown.push_back(path);
}

BoardTest::BoardTest() : previousDirectory_(std::filesystem::current_path()) {}

BoardTest::~BoardTest() {
    // Destroys the board before the working directory is changed back.
    board.reset();
    std::filesystem::current_path(previousDirectory_);
}

void BoardTest::WriteConfig(const std::string& mainKeys) {
    std::string text = mainKeys;
    // Both checks are plain substring searches. With images at "/t/i/", "NextImageTimer=500\n"
    // becomes "[MAIN]\nImagesFolder=/t/i/\nNextImageTimer=500\n".
    if (text.find("ImagesFolder") == std::string::npos) {
        text = "ImagesFolder=" + images.Text() + "\n" + text;
    }
    if (text.find('[') == std::string::npos) {
        text = "[MAIN]\n" + text;
    }
    startDir.Write("config.ini", text);
}

std::filesystem::path BoardTest::AddPicture(const std::string& name, uint32_t rgb, int width,
                                            int height) {
    const std::filesystem::path path = images.Path() / name;
    WriteSolidPicture(path, width, height, rgb);
    return path;
}

std::string BoardTest::AddClip(const std::string& name, const sim::SimClip& clip) {
    // The key uses the same folder text WriteConfig gives ImagesFolder; the file holds only
    // "clip".
    const std::string path = images.Text() + name;
    images.Write(name, "clip");
    factory.clips[path] = clip;
    return path;
}

void BoardTest::Start() {
    board = std::make_unique<TMainFrm>(factory, services);
    // The window shows as the message loop starts, unless start-up has already ended it.
    if (!application.Terminated()) {
        // Constructing the board alone does not show the window.
        Window().Show();
    }
}

void BoardTest::InstallRecordingProgramFile() {
    // Each run appends one line to "starts" beside the script, so counting lines counts starts.
    const std::filesystem::path program =
        startDir.Write("orvessa", "#!/bin/sh\necho started >> \"$(dirname \"$0\")/starts\"\n");
    // Sets exactly owner read, write and execute, making the script runnable.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

int BoardTest::ProgramStarts(int expected) {
    const std::filesystem::path starts = startDir.Path() / "starts";
    auto count = [&] {
        std::ifstream file(starts);
        int lines = 0;
        for (std::string line; std::getline(file, line);) {
            ++lines;
        }
        return lines;
    };
    // The started copy runs on its own; give it a moment to say so.
    for (int i = 0; i < 200 && count() < expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count();
}

std::string BoardTest::ReadLog() {
    std::ifstream file(startDir.Path() / "ERROR.LOG", std::ios::binary);
    std::stringstream text;
    // A missing log reads as "".
    text << file.rdbuf();
    return text.str();
}

std::string BoardTest::ShownName() {
    const std::string& path = Image1().LoadedPath();
    return path.empty() ? "" : std::filesystem::path(path).filename().string();
}

}  // namespace orvessa::testing
