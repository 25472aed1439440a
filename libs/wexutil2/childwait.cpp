#include "libs/wexutil2/childwait.h"

#include <fcntl.h>
#include <signal.h>
// This header of the C library lacks the C++ linkage guard in glibc 2.36.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace wexutil {

namespace {

class ProcessDescriptor {
  public:
    explicit ProcessDescriptor(pid_t child) : FFd(pidfd_open(child, 0)) {}
    ~ProcessDescriptor() {
        if (FFd >= 0) {
            close(FFd);
        }
    }
    ProcessDescriptor(const ProcessDescriptor&) = delete;
    ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;

    bool Valid() const { return FFd >= 0; }
    // Becomes readable when the process has ended.
    int Get() const { return FFd; }

  private:
    int FFd;
};

ExitCode ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return std::nullopt;
}

}  // namespace

ExitCode WaitForExit(pid_t child) {
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(child, &status, 0);
        if (result == child) {
            return ExitCodeOf(status);
        }
        if (result < 0 && errno != EINTR) {
            return std::nullopt;
        }
    }
}

void CollectWhenEnded(pid_t child) {
    try {
        std::thread([child] { WaitForExit(child); }).detach();
    } catch (const std::system_error&) {
        // Without a thread there is nobody left to collect it; the launch itself still stands.
    }
}

ExitCode WaitHandlingMessages(pid_t child, TWexUtil::MessagePump* pump) {
    if (pump == nullptr) {
        return WaitForExit(child);
    }
    const ProcessDescriptor process(child);
    if (!process.Valid()) {
        // Out of file descriptors: the child's end cannot be watched beside the messages, and a
        // blocked thread is better than a busy one.
        return WaitForExit(child);
    }
    // Sleeping in the pump until a message or the child's end arrives keeps a processor free;
    // each pass handles the messages first, as a handler may end the application.
    for (;;) {
        pump->ProcessMessages();
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == child) {
            return ExitCodeOf(status);
        }
        if (result < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (pump->Terminated()) {
            CollectWhenEnded(child);
            return std::nullopt;
        }
        pump->WaitForMessageOr(process.Get());
    }
}

}  // namespace wexutil
