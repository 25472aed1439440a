#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvessa::e2e {

// A helper program (a sound server, a message bus) run for a test with exactly the given
// environment; what it prints goes to a file. Stopped with the object.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();

  private:
    pid_t pid_ = -1;
};

struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

// Runs a program to its end with exactly the given environment; standard output and error
// are returned together.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment);

// The environment variable as "NAME=value" when it is set, for handing on to a child.
std::vector<std::string> Inherited(const std::vector<std::string>& names);

}  // namespace orvessa::e2e
