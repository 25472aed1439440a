#pragma once

#include <vector>

#include "platform/config/datetime.h"
#include "platform/controls.h"

namespace orvessa {

// The local date and time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual TDateTime Now() const = 0;
};

// The monitors in the order the system enumerates them, as full rectangles.
class Monitors {
  public:
    virtual ~Monitors() = default;
    virtual std::vector<Bounds> List() const = 0;
};

}  // namespace orvessa
