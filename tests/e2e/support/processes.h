#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/waituntil.h"

namespace orvessa::e2e {

// An X server of our own, on a free display number, stopped with the object.
class XvfbServer {
  public:
    // Each screen is "WIDTHxHEIGHTxDEPTH"; several screens make one desktop of several
    // monitors. The root window is white, so that the board's black window stands out.
    // moreArguments go to Xvfb as they are (for example "-extension", "MIT-SHM").
    explicit XvfbServer(const std::vector<std::string>& screens = {"1920x1080x24"},
                        const std::vector<std::string>& moreArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The real program, copied as "orvessa" into a start directory and run on a display.
class BoardProcess {
  public:
    enum class ProgramFile { Copy, AlreadyThere };
    BoardProcess(const std::string& display, const std::filesystem::path& startDir,
                 ProgramFile program = ProgramFile::Copy);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // extraEnvironment: NAME=value entries beside the display, locale and folders.
    void Start(const std::vector<std::string>& extraEnvironment = {});
    bool Running();
    pid_t Pid() const { return pid_; }
    // What the program wrote to its standard output and error.
    std::string Output() const;

  private:
    void Stop();

    std::string display_;
    std::filesystem::path startDir_;
    pid_t pid_ = -1;
};

// Processes (not zombies) that run `program` and go on running it for a moment.
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program);

// Where the build put the program file.
std::filesystem::path ProgramFile();

using orvessa::testing::HoldsThroughout;
using orvessa::testing::WaitUntil;

}  // namespace orvessa::e2e
