#include <signal.h>
// This header of the C library lacks the C++ linkage guard in glibc 2.36.
extern "C" {
#include <sys/pidfd.h>
}
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/wexutil2/processsnapshot.h"
#include "libs/wexutil2/wexutil.h"
#include "platform/config/casefold.h"

namespace {

// A process held by a process file descriptor: signals sent through it reach that process or
// nobody, even when its id has since passed to another one.
class PinnedProcess {
  public:
    explicit PinnedProcess(pid_t id) : FFd(pidfd_open(id, 0)), FOpenError(FFd < 0 ? errno : 0) {}
    ~PinnedProcess() {
        if (FFd >= 0) {
            close(FFd);
        }
    }
    PinnedProcess(const PinnedProcess&) = delete;
    PinnedProcess& operator=(const PinnedProcess&) = delete;

    bool Valid() const { return FFd >= 0; }
    int OpenError() const { return FOpenError; }
    // 0 on success, else the error number.
    int Signal(int signal) const {
        return pidfd_send_signal(FFd, signal, nullptr, 0) == 0 ? 0 : errno;
    }

  private:
    int FFd;
    int FOpenError;
};

enum class KillOutcome { Killed, Refused, Vanished };

KillOutcome Kill(const wexutil::RunningProcess& listed) {
    const PinnedProcess process(listed.Id);
    if (!process.Valid()) {
        return process.OpenError() == ESRCH ? KillOutcome::Vanished : KillOutcome::Refused;
    }
    // Since the snapshot the process may have ended and its id gone to a later one; the start
    // time tells them apart. The pin keeps the id from changing hands after this check.
    const std::optional<wexutil::RunningProcess> current = wexutil::ReadRunningProcess(listed.Id);
    if (!current || current->StartTime != listed.StartTime) {
        return KillOutcome::Vanished;
    }
    // Signal 0 only asks whether this program may signal the process.
    const int permission = process.Signal(0);
    if (permission != 0) {
        return permission == ESRCH ? KillOutcome::Vanished : KillOutcome::Refused;
    }
    // Once the process could be signalled a refusal is not reported, as with any request to end.
    process.Signal(SIGKILL);
    return KillOutcome::Killed;
}

// Kills the first running process named exename: the process signalled, or nothing when none
// runs or the first one may not be signalled.
std::optional<wexutil::RunningProcess> KillFirstNamed(const std::string& exename) {
    // A listed process that ends before it is signalled no longer runs: the next one of that
    // name is the first then, so a fresh snapshot is taken.
    for (;;) {
        const std::optional<std::vector<wexutil::RunningProcess>> snapshot =
            wexutil::TakeProcessSnapshot();
        if (!snapshot) {
            return std::nullopt;
        }
        const auto match = std::find_if(
            snapshot->begin(), snapshot->end(), [&](const wexutil::RunningProcess& process) {
                return orvessa::EqualIgnoringCase(process.Name, exename);
            });
        if (match == snapshot->end()) {
            return std::nullopt;
        }
        switch (Kill(*match)) {
            case KillOutcome::Killed:
                return *match;
            case KillOutcome::Refused:
                return std::nullopt;
            case KillOutcome::Vanished:
                break;
        }
    }
}

}  // namespace

bool TWexUtil::KillProcess(const std::string& exename) const {
    return KillFirstNamed(exename).has_value();
}

void TWexUtil::KillAllProcessesof(const std::string& exename) const {
    // Some processes outlive SIGKILL: a kernel thread ignores it, and one held in the kernel ends
    // only once it comes out. Such a process stays the first of its name, so it is given this
    // long from its first signal to go before the calls stop.
    constexpr auto kGraceTime = std::chrono::seconds(2);
    std::map<std::pair<pid_t, std::uint64_t>, std::chrono::steady_clock::time_point> firstSignals;
    while (const std::optional<wexutil::RunningProcess> signalled = KillFirstNamed(exename)) {
        const auto now = std::chrono::steady_clock::now();
        const auto firstSignal =
            firstSignals.try_emplace({signalled->Id, signalled->StartTime}, now).first->second;
        if (now - firstSignal > kGraceTime) {
            return;
        }
    }
}
