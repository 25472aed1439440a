#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/sim/simapplication.h"
#include "platform/sim/simform.h"
#include "platform/sim/simmachine.h"
#include "tests/support/pictures.h"
#include "tests/support/tempfolder.h"

namespace orvessa::testing {

// Remembers what it was asked to show; fails like a real presenter when told to.
class RecordingPresenter : public ItemPresenter {
  public:
    void Present(const std::string& path) override;
    std::vector<std::string> shown;
    std::string failWith;
    // When set, the error thrown wraps an inner error with this text.
    std::string innerError;
    // Runs as the item is presented, before it fails or is recorded.
    std::function<void()> whilePresenting;
};

// A board on the virtual clock: a start directory with config.ini, an images folder, and the
// simulated window, machine and presenters.
class BoardTest : public ::testing::Test {
  protected:
    BoardTest();
    ~BoardTest() override;

    // Writes config.ini; a "[MAIN]" line and ImagesFolder are added unless the text has them.
    void WriteConfig(const std::string& mainKeys);
    std::filesystem::path AddPicture(const std::string& name, uint32_t rgb, int width = 64,
                                     int height = 48);
    // A clip file in the images folder and what the simulated player does with it.
    std::string AddClip(const std::string& name, const sim::SimClip& clip = {});
    sim::SimMediaPlayer& Player() { return factory.MediaPlayer(); }
    sim::SimWebBrowser& Browser() { return dynamic_cast<sim::SimWebBrowser&>(*board->WebBrowser1); }
    void Start();

    sim::SimPicture& Image1() { return dynamic_cast<sim::SimPicture&>(*board->Image1); }
    sim::SimStatusLabel& Label() {
        return dynamic_cast<sim::SimStatusLabel&>(*board->NoFilesLabel);
    }
    sim::SimMainWindow& Window() { return factory.Window(); }
    // The name of the shown picture file, empty when none was loaded.
    std::string ShownName();
    void Advance(int64_t ms) { clock.Advance(ms); }

    // Puts a program file "orvessa" into the start directory that only records each start.
    void InstallRecordingProgramFile();
    // How many times the recording program file was started; waits briefly for starts that
    // are still on their way.
    int ProgramStarts(int expected);
    std::string ReadLog();

    TempFolder startDir;
    TempFolder images;
    sim::VirtualClock clock{EncodeDateTime(2026, 12, 15, 9, 0, 0, 0)};
    sim::SimApplication application{clock, texts::kApplicationTitle};
    sim::SimMonitors monitors;
    sim::SimVolume volume;
    sim::SimExecutionState executionState;
    TSystemCritical systemCritical{executionState};
    sim::SimScreenSaverSuppressor screenSaver;
    TWexUtil wexUtil{&application};
    RecordingPresenter presentation;
    PresenterNotAvailable overlay{texts::kOverlayNotAvailable};
    BoardServices services{
        application,    clock,       monitors, volume,
        systemCritical, screenSaver, wexUtil,  [this] { return startDir.Text(); },
        presentation,   overlay};
    sim::SimFormFactory factory{clock};
    std::unique_ptr<TMainFrm> board;

  private:
    std::filesystem::path previousDirectory_;
};

}  // namespace orvessa::testing
