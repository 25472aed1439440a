#pragma once

#include <cstdint>
#include <functional>

namespace orvessa {

// A window-message timer with the class-library rules, whatever runs it underneath:
// switching on a running timer keeps its countdown, a new interval restarts a running timer,
// an interval of 0 never fires, and a timer never fires inside its own handler (a handler that
// handles waiting messages lets other timers run, not itself; the turn it misses is lost).
class Timer {
  public:
    explicit Timer(int32_t interval, bool enabled);
    virtual ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetInterval(int32_t interval);
    int32_t Interval() const { return interval_; }
    void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }

  protected:
    // Called by the implementation each time the countdown runs out.
    void Fire();
    // Starts the countdown of `interval` ms (always > 0), replacing any running one.
    virtual void StartCountdown(int32_t interval) = 0;
    virtual void StopCountdown() = 0;
    // Implementations call this from their constructor, once they can count.
    void ApplyInitialState();

  private:
    void Update();

    int32_t interval_;
    bool enabled_;
    bool handlerRunning_ = false;
    std::function<void()> onTimer_;
};

}  // namespace orvessa
