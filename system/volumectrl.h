#pragma once

namespace orvessa {

// The master volume of the default audio output, 0.0 (silent) to 1.0 (full). Each call looks
// the device up afresh; failures throw BoardError.
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual float GetMasterVolume() = 0;
    virtual void SetMasterVolume(float level) = 0;
};

// Stands in until this build has a sound-server connection: every call fails with a clear text.
class VolumeControlNotAvailable : public VolumeControl {
public:
    float GetMasterVolume() override;
    void SetMasterVolume(float level) override;
};

}  // namespace orvessa
