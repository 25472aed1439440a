/*
 * Keeps the enabled flag and the interval, and turns each change of them into a start or stop of
 * the implementation's countdown.
 */
#include "platform/timer.h"

namespace orvessa {

Timer::Timer(int32_t interval, bool enabled) : interval_(interval), enabled_(enabled) {}

void Timer::SetEnabled(bool enabled) {
    // An unchanged value returns early, so enabling a running timer keeps its countdown.
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(int32_t interval) {
    if (interval == interval_) {
        return;
    }
    interval_ = interval;
    Update();
}

void Timer::ApplyInitialState() {
    Update();
}

void Timer::Update() {
    if (enabled_ && interval_ > 0) {
        StartCountdown(interval_);
    } else {
        StopCountdown();
    }
}

void Timer::Fire() {
    // handlerRunning_ drops a turn that comes while the handler still runs.
    if (!enabled_ || interval_ <= 0 || !onTimer_ || handlerRunning_) {
        return;
    }
    handlerRunning_ = true;
    try {
        onTimer_();
    } catch (...) {
        // Reset before rethrowing, or the timer would never fire again.
        handlerRunning_ = false;
        throw;
    }
    handlerRunning_ = false;
}

}  // namespace orvessa
