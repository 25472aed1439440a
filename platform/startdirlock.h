#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace orvessa {

// One board per start directory: config.ini, ERROR.LOG and the control files there belong to
// one running copy. A copy started while another still runs there (the fresh copy of a
// restart starts while the old one ends) waits until that one has ended. The lock goes with
// the process, however it ends.
class StartDirLock {
  public:
    // Waits at most `patience` for the copy that holds the directory. Empty when it still holds
    // it then. A directory that cannot be locked at all (a file system without locks) is taken
    // as free.
    static std::optional<StartDirLock> Take(const std::string& startDir,
                                            std::chrono::milliseconds patience);

    StartDirLock(StartDirLock&& other) noexcept;
    StartDirLock& operator=(StartDirLock&&) = delete;
    StartDirLock(const StartDirLock&) = delete;
    StartDirLock& operator=(const StartDirLock&) = delete;
    ~StartDirLock();

  private:
    explicit StartDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace orvessa
