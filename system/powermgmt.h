#pragma once

namespace orvessa {

// What the machine offers to keep the system and the display awake.
class ExecutionState {
  public:
    virtual ~ExecutionState() = default;
    // critical: system and display required from now on; otherwise back to normal.
    // Failures are not reported: the board goes on either way.
    virtual void Apply(bool critical) = 0;
};

// The one keep-awake object: the machine is told only when the state really changes.
class TSystemCritical {
  public:
    explicit TSystemCritical(ExecutionState& system) : system_(system) {}
    // The program's end sets the machine back to normal, if the board had kept it awake.
    virtual ~TSystemCritical() { SetIsCritical(false); }
    TSystemCritical(const TSystemCritical&) = delete;
    TSystemCritical& operator=(const TSystemCritical&) = delete;

    bool IsCritical() const { return FIsCritical; }
    void SetIsCritical(bool value);

  protected:
    virtual void ApplyExecutionState(bool Value);

  private:
    ExecutionState& system_;
    bool FIsCritical = false;
};

// Holds the screen saver off while the board runs.
class ScreenSaverSuppressor {
  public:
    virtual ~ScreenSaverSuppressor() = default;
    virtual void Activate() = 0;
};

}  // namespace orvessa
