#include "tests/unit/board/boardfixture.h"

#include "platform/boarderror.h"

namespace orvessa::testing {

void RecordingPresenter::Present(const std::string& path) {
    if (!failWith.empty()) {
        throw BoardError(failWith);
    }
    shown.push_back(path);
}

BoardTest::BoardTest() : previousDirectory_(std::filesystem::current_path()) {}

BoardTest::~BoardTest() {
    board.reset();
    std::filesystem::current_path(previousDirectory_);
}

void BoardTest::WriteConfig(const std::string& mainKeys) {
    std::string text = mainKeys;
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

void BoardTest::Start() { board = std::make_unique<TMainFrm>(factory, services); }

std::string BoardTest::ShownName() {
    const std::string& path = Image1().LoadedPath();
    return path.empty() ? "" : std::filesystem::path(path).filename().string();
}

}  // namespace orvessa::testing
