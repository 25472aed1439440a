#pragma once

#include "platform/machine.h"

namespace orvessa {

// The machine's local date and time.
class SystemClock : public Clock {
  public:
    TDateTime Now() const override { return NowLocal(); }
};

}  // namespace orvessa
