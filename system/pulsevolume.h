#pragma once

#include <string>

#include "system/volumectrl.h"

namespace orvessa {

// The master volume as the volume of the sound server's default sink (PulseAudio, or PipeWire
// through its PulseAudio service). The level is the sink's loudest channel over PA_VOLUME_NORM,
// so 1.0 is what pactl shows as 100%; a sink boosted past 100% reads above 1.0, so that setting
// back what was read restores it exactly. Setting a level gives every channel that level.
class PulseVolumeControl : public VolumeControl {
  public:
    // server: a server string such as "unix:/run/user/1000/pulse/native"; empty: the server that
    // the session's clients find ($PULSE_SERVER, client.conf, the runtime directory).
    explicit PulseVolumeControl(std::string server = {});

    float GetMasterVolume() override;
    void SetMasterVolume(float level) override;

  private:
    std::string server_;
};

}  // namespace orvessa
