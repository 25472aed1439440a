/*
 * The Timer base decides when to count; this class starts and stops its owned QTimer at that
 * interval.
 */
#pragma once

#include <QTimer>

#include "platform/timer.h"

namespace orvessa::qt {

class QtTimer : public Timer {
  public:
    QtTimer(int32_t interval, bool enabled);

  private:
    void StartCountdown(int32_t interval) override { timer_.start(interval); }
    void StopCountdown() override { timer_.stop(); }

    QTimer timer_;
};

}  // namespace orvessa::qt
