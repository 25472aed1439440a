/*
 * Gives one process the start directory by taking an exclusive flock on it. Take polls every 50 ms
 * until the lock is taken or the patience runs out. The returned object owns the directory's
 * descriptor and closes it on destruction, which releases the lock.
 */
#include "platform/startdirlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace orvessa {

namespace {
constexpr std::chrono::milliseconds kRetryEvery{50};
}

std::optional<StartDirLock> StartDirLock::Take(const std::string& startDir,
                                               std::chrono::milliseconds patience) {
    // Not inherited: a child started by the board must not keep the directory after the
    // board has ended.
    const int fd =
        open(startDir.empty() ? "." : startDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A directory that cannot be opened is treated as free: the lock returned holds no
        // descriptor.
        return StartDirLock(-1);
    }
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return StartDirLock(fd);
        }
        // Only a lock held elsewhere or an interrupted call is retried; any other error counts as
        // free.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            close(fd);
            return StartDirLock(-1);
        }
        // With a patience of 0 the lock is tried exactly once.
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

StartDirLock::StartDirLock(StartDirLock&& other) noexcept : fd_(other.fd_) {
    // The moved-from lock keeps -1, so only one of the two closes the descriptor.
    other.fd_ = -1;
}

StartDirLock::~StartDirLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

}  // namespace orvessa
