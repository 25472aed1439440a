/*
 * Drives the virtual clock for the loop: processing runs pending work, while waiting returns at
 * once when messages are posted and otherwise blocks on the descriptor.
 */
#include "platform/sim/simapplication.h"

#include <poll.h>

namespace orvessa::sim {

void SimErrorBox::Open(const std::string& caption, const std::string& text,
                       std::function<void()> onClosed) {
    caption_ = caption;
    text_ = text;
    onClosed_ = std::move(onClosed);
    ++timesOpened_;
}

void SimErrorBox::Dismiss() {
    // Taken out and cleared first, so the box reads as closed inside the callback, and a box
    // reopened from it keeps its new callback.
    std::function<void()> onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (onClosed) {
        onClosed();
    }
}

SimApplication::SimApplication(VirtualClock& clock, const std::string& title)
    : clock_(clock), report_(box_, title) {}

void SimApplication::ProcessMessages() {
    ++processMessagesCount_;
    clock_.ProcessPending();
}

void SimApplication::WaitForMessageOr(int fd) {
    if (clock_.HasPostedMessages()) {
        return;
    }
    pollfd wanted{fd, POLLIN, 0};
    poll(&wanted, 1, -1);
}

void SimApplication::Terminate() {
    terminated_ = true;
    clock_.StopLoop();
}

}  // namespace orvessa::sim
