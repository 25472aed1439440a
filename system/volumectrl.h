#pragma once

namespace orvessa {

// The master volume of the default audio output, 0.0 (silent) to 1.0 (full); a sound server
// that can amplify past full reports such a level above 1.0. Each call looks the device up
// afresh; failures throw BoardError.
class VolumeControl {
  public:
    virtual ~VolumeControl() = default;
    virtual float GetMasterVolume() = 0;
    virtual void SetMasterVolume(float level) = 0;
};

}  // namespace orvessa
