#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/machine.h"
#include "platform/timer.h"

namespace orvessa::sim {

class VirtualClock;

// A timer counted on the virtual clock.
class SimTimer : public Timer {
  public:
    SimTimer(VirtualClock& clock, int32_t interval, bool enabled);
    ~SimTimer() override;

  private:
    friend class VirtualClock;
    void StartCountdown(int32_t interval) override;
    void StopCountdown() override;

    VirtualClock& clock_;
};

// Time that moves only when a test says so. Due timers fire in time order (timers due at the
// same moment in the order they were started), each handler runs to its end, and posted
// notifications are delivered before time moves on. Ending the loop behaves as on a real
// one: the moment being handled is finished (every timer due then still fires, and a handler
// that handles waiting messages still runs others inside it), and only then does time stop.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(TDateTime start);

    TDateTime Now() const override;
    int64_t ElapsedMs() const { return elapsedMs_; }
    // Sets the local date and time, as when someone changes the machine's clock: running
    // countdowns are not affected.
    void SetNow(TDateTime now);

    // Moves time on by ms, running everything that becomes due on the way.
    void Advance(int64_t ms);
    // What the message loop does between two moments: posted notifications, then every timer
    // that is due now. Handlers may call it again from inside.
    void ProcessPending();
    void Post(std::function<void()> message);
    bool HasPostedMessages() const { return !posted_.empty(); }
    // The loop is told to end. Asked before the loop runs, it never starts.
    void StopLoop() { stopped_ = true; }
    bool LoopStopped() const { return stopped_; }
    // When the timer fires next, or -1 when it is not counting.
    int64_t DueAt(const Timer& timer) const;

  private:
    friend class SimTimer;
    struct Countdown {
        SimTimer* timer;
        int64_t due;
        uint64_t order;
    };
    void Arm(SimTimer& timer, int32_t interval);
    void Disarm(SimTimer& timer);
    void DeliverPosted();
    // Fires the earliest countdown due at or before `until`; false when none is due.
    bool FireNextDue(int64_t until);

    TDateTime start_;
    int64_t elapsedMs_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Countdown> countdowns_;
    std::deque<std::function<void()>> posted_;
    bool stopped_ = false;
};

}  // namespace orvessa::sim
