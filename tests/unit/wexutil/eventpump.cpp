/*
 * Implements the test message pump on one nonblocking eventfd: Post adds one to its counter,
 * ProcessMessages reads and clears the counter and runs OnMessage once per post, and
 * WaitForMessageOr blocks until the eventfd or the caller's descriptor is readable.
 */
#include "tests/unit/wexutil/eventpump.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace wexutil_test {

EventPump::EventPump() : FEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (FEvent < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

EventPump::~EventPump() {
    close(FEvent);
}

void EventPump::Post() {
    const std::uint64_t one = 1;
    if (write(FEvent, &one, sizeof one) != sizeof one) {
        throw std::system_error(errno, std::generic_category(), "eventfd write");
    }
}

void EventPump::ProcessMessages() {
    ++FProcessCalls;
    std::uint64_t waiting = 0;
    // With nothing posted the nonblocking read fails, so the call returns having handled nothing.
    if (read(FEvent, &waiting, sizeof waiting) != sizeof waiting) {
        return;
    }
    for (; waiting > 0; --waiting) {
        ++FMessagesHandled;
        if (OnMessage) {
            OnMessage();
        }
    }
}

void EventPump::WaitForMessageOr(int fd) {
    ++FWaitCalls;
    pollfd watched[] = {{FEvent, POLLIN, 0}, {fd, POLLIN, 0}};
    poll(watched, 2, -1);
}

}  // namespace wexutil_test
