/*
 * Carries stop signals to the Qt thread through a pipe: the handler writes a byte, a notifier on
 * the read end calls Received, which drains the pipe and calls onStop at most once.
 */
#include "platform/qt/stopsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace orvessa::qt {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler can only write to the pipe; the window's thread reads it.
int signalPipe[2] = {-1, -1};

void WriteToSignalPipe(int) {
    // The handler may interrupt code that is about to read errno, so write's errno must not leak
    // into it.
    const int savedErrno = errno;
    const char byte = 1;
    (void)write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    // Non-blocking: a full pipe drops a byte instead of hanging the handler, and the drain loop
    // ends once the pipe is empty.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the pipe for stop signals");
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Received(); });
    struct sigaction action {};
    action.sa_handler = WriteToSignalPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // Default handling returns first, so no late signal writes into a closed or reused descriptor.
    for (int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
    notifier_.reset();
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void StopSignals::Received() {
    char bytes[64];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (stopping_) {
        return;
    }
    stopping_ = true;
    onStop_();
}

}  // namespace orvessa::qt
