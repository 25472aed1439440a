#pragma once

#include <vector>

#include "platform/machine.h"
#include "system/powermgmt.h"
#include "system/volumectrl.h"

namespace orvessa::sim {

class SimMonitors : public Monitors {
  public:
    std::vector<Bounds> List() const override { return monitors; }
    std::vector<Bounds> monitors{{0, 0, 1920, 1080}};
};

// The master volume as a recorded level; without an output every call fails like the real one.
class SimVolume : public VolumeControl {
  public:
    float GetMasterVolume() override;
    void SetMasterVolume(float newLevel) override;

    float level = 0.5f;
    bool hasOutput = true;
    std::vector<float> levelsSet;
};

class SimExecutionState : public ExecutionState {
  public:
    void Apply(bool critical) override { applied.push_back(critical); }
    std::vector<bool> applied;
};

class SimScreenSaverSuppressor : public ScreenSaverSuppressor {
  public:
    void Activate() override { active = true; }
    bool active = false;
};

}  // namespace orvessa::sim
