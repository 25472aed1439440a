/*
 * Runs timers and posted messages on a millisecond count that moves only in Advance, or in
 * FireNextDue when a due timer fires. SimTimer hands its countdown starts and stops to Arm and
 * Disarm, which keep at most one countdown per timer. Each pass delivers every posted message,
 * then fires the earliest due countdown, and repeats, so messages a handler posts run before the
 * next timer. Now is the start date plus the elapsed count, so SetNow moves the date without
 * changing any due time.
 */
#include "platform/sim/virtualclock.h"

#include <algorithm>

namespace orvessa::sim {

namespace {
constexpr double kMsPerDay = 86400000.0;
}

SimTimer::SimTimer(VirtualClock& clock, int32_t interval, bool enabled)
    : Timer(interval, enabled), clock_(clock) {
    ApplyInitialState();
}

SimTimer::~SimTimer() {
    clock_.Disarm(*this);
}

void SimTimer::StartCountdown(int32_t interval) {
    clock_.Arm(*this, interval);
}

void SimTimer::StopCountdown() {
    clock_.Disarm(*this);
}

VirtualClock::VirtualClock(TDateTime start) : start_(start) {}

TDateTime VirtualClock::Now() const {
    return start_.AddDays(static_cast<double>(elapsedMs_) / kMsPerDay);
}

void VirtualClock::SetNow(TDateTime now) {
    // Shifting start_ back by the elapsed time makes Now return exactly `now` at this moment.
    start_ = now.AddDays(-static_cast<double>(elapsedMs_) / kMsPerDay);
}

void VirtualClock::Arm(SimTimer& timer, int32_t interval) {
    Disarm(timer);
    // Disarming first keeps one countdown per timer; order breaks ties between countdowns due at
    // the same millisecond, earliest started first.
    countdowns_.push_back({&timer, elapsedMs_ + interval, nextOrder_++});
}

void VirtualClock::Disarm(SimTimer& timer) {
    std::erase_if(countdowns_, [&timer](const Countdown& c) { return c.timer == &timer; });
}

int64_t VirtualClock::DueAt(const Timer& timer) const {
    for (const Countdown& c : countdowns_) {
        if (c.timer == &timer) {
            return c.due;
        }
    }
    return -1;
}

void VirtualClock::Post(std::function<void()> message) {
    posted_.push_back(std::move(message));
}

void VirtualClock::DeliverPosted() {
    while (!posted_.empty()) {
        std::function<void()> message = std::move(posted_.front());
        posted_.pop_front();
        message();
    }
}

bool VirtualClock::FireNextDue(int64_t until) {
    auto next = std::min_element(countdowns_.begin(), countdowns_.end(),
                                 [](const Countdown& a, const Countdown& b) {
                                     return a.due != b.due ? a.due < b.due : a.order < b.order;
                                 });
    if (next == countdowns_.end() || next->due > until) {
        return false;
    }
    SimTimer& timer = *next->timer;
    // The count never moves backwards, even for a countdown whose due time has already passed.
    elapsedMs_ = std::max(elapsedMs_, next->due);
    // The countdown starts again as the timer fires, whatever its handler then does.
    Arm(timer, timer.Interval());
    timer.Fire();
    return true;
}

void VirtualClock::ProcessPending() {
    DeliverPosted();
    // With the current count as the limit, only what is due now fires and time does not move.
    while (FireNextDue(elapsedMs_)) {
        DeliverPosted();
    }
}

void VirtualClock::Advance(int64_t ms) {
    if (stopped_) {
        return;
    }
    // The limit is fixed before anything runs, so timers armed by handlers on the way fire only if
    // they fall due by then.
    const int64_t until = elapsedMs_ + ms;
    DeliverPosted();
    while (!stopped_ && FireNextDue(until)) {
        DeliverPosted();
    }
    if (stopped_) {
        // The pass that was told to end still handles everything due at its moment.
        ProcessPending();
        return;
    }
    // Reached only when no stop was asked, so a stopped loop leaves time at the last moment it
    // handled rather than at `until`.
    elapsedMs_ = std::max(elapsedMs_, until);
}

}  // namespace orvessa::sim
