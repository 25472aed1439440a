/*
 * Volume calls throw when there is no output; otherwise a set updates the level and appends it to
 * levelsSet, in order.
 */
#include "platform/sim/simmachine.h"

#include "platform/boarderror.h"

namespace orvessa::sim {

namespace {
constexpr const char* kNoOutput = "No default audio output device";
}

float SimVolume::GetMasterVolume() {
    if (!hasOutput) {
        throw BoardError(kNoOutput);
    }
    return level;
}

void SimVolume::SetMasterVolume(float newLevel) {
    if (!hasOutput) {
        throw BoardError(kNoOutput);
    }
    level = newLevel;
    levelsSet.push_back(newLevel);
}

}  // namespace orvessa::sim
