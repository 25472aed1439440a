/*
 * Each coarse QTimer timeout calls Fire; the starting state is applied only after that connection
 * exists.
 */
#include "platform/qt/qttimer.h"

namespace orvessa::qt {

QtTimer::QtTimer(int32_t interval, bool enabled) : Timer(interval, enabled) {
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
    ApplyInitialState();
}

}  // namespace orvessa::qt
