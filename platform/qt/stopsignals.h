#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace orvessa::qt {

// SIGTERM, SIGINT and SIGHUP (a service stop, a log-out, Ctrl+C) reach the board as one stop
// request on the window's thread, so that it closes as when its window is closed. Later
// signals are ignored while that request is handled. One object per process.
class StopSignals {
  public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void Received();

    std::function<void()> onStop_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool stopping_ = false;
};

}  // namespace orvessa::qt
