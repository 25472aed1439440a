#include "tests/unit/system/fakelogind.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvessa::testing {

namespace {

// A pipe's read end reports POLLHUP once every write end is closed. A timeout returns 0 from poll,
// so this gives false.
bool WriteEndClosed(int readEnd, int waitMilliseconds) {
    pollfd state = {readEnd, POLLIN, 0};
    return poll(&state, 1, waitMilliseconds) == 1 && (state.revents & POLLHUP) != 0;
}

}  // namespace

FakeLogind::FakeLogind(const std::string& busAddress) {
    static const sd_bus_vtable kManager[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ssss", "h", &FakeLogind::Inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    service_ = std::make_unique<BusService>(busAddress, "org.freedesktop.login1",
                                            "/org/freedesktop/login1",
                                            "org.freedesktop.login1.Manager", kManager, this);
}

// The service goes first, so no Inhibit handler can add a read end while they are being closed.
FakeLogind::~FakeLogind() {
    service_.reset();
    for (int end : inhibitorEnds_) {
        close(end);
    }
}

std::vector<InhibitRequest> FakeLogind::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Waits up to 5 s for the answer to be sent and this side's write end closed. It then looks in
// /proc/self/fd for a link naming the same pipe. Both ends share that name, so only a write-only
// descriptor counts.
bool FakeLogind::HeldHere(size_t request) const {
    // The caller may read the answer before this side has let go of its copies.
    {
        std::unique_lock lock(mutex_);
        answeredChanged_.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return answered_ > request; });
    }
    // The inode is read from the kept read end, which names the same pipe as the write end handed
    // out.
    struct stat pipe {};
    fstat(PipeEnd(request), &pipe);
    const std::string inhibitor = "pipe:[" + std::to_string(pipe.st_ino) + "]";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        // Every entry in /proc/self/fd is named by its descriptor number.
        const int descriptor = std::stoi(entry.path().filename().string());
        if (std::filesystem::read_symlink(entry.path(), gone).string() == inhibitor &&
            (fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_WRONLY) {
            return true;
        }
    }
    return false;
}

bool FakeLogind::WaitUntilReleased(size_t request) const {
    return WriteEndClosed(PipeEnd(request), 5000);
}

// at throws for a request index that Inhibit never answered.
int FakeLogind::PipeEnd(size_t request) const {
    std::lock_guard lock(mutex_);
    return inhibitorEnds_.at(request);
}

// Each call records what, who, why and mode and makes a pipe whose read end stays here. The reply
// carries the write end. Both ends close on exec, so child processes do not inherit them.
int FakeLogind::Inhibit(sd_bus_message* call, void* self, sd_bus_error*) {
    auto& logind = *static_cast<FakeLogind*>(self);
    const char* what = nullptr;
    const char* who = nullptr;
    const char* why = nullptr;
    const char* mode = nullptr;
    const int read = sd_bus_message_read(call, "ssss", &what, &who, &why, &mode);
    if (read < 0) {
        return read;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return -errno;
    }
    {
        std::lock_guard lock(logind.mutex_);
        logind.requests_.push_back({what, who, why, mode});
        logind.inhibitorEnds_.push_back(ends[0]);
    }
    // The answer carries a copy of its own; ours go, so that the caller's copy is the last one.
    sd_bus_message* answer = nullptr;
    int result = sd_bus_message_new_method_return(call, &answer);
    if (result >= 0) {
        result = sd_bus_message_append(answer, "h", ends[1]);
    }
    // The write end is closed whether or not appending worked. Otherwise this side would always
    // keep the inhibitor alive.
    close(ends[1]);
    if (result >= 0) {
        result = sd_bus_send(nullptr, answer, nullptr);
    }
    sd_bus_message_unref(answer);
    {
        std::lock_guard lock(logind.mutex_);
        // Counted even when sending failed, so that a HeldHere waiting on this request returns at
        // once instead of after its full timeout.
        ++logind.answered_;
    }
    logind.answeredChanged_.notify_all();
    return result;
}

}  // namespace orvessa::testing
