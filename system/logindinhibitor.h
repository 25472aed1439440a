#pragma once

namespace orvessa {

// A systemd-logind inhibitor that keeps the machine from suspending and from acting on idle
// while it is held. logind keeps it as long as the descriptor it handed out stays open. Without
// a system bus or logind, taking it does nothing and the board goes on.
class LogindSleepInhibitor {
  public:
    LogindSleepInhibitor() = default;
    ~LogindSleepInhibitor();
    LogindSleepInhibitor(const LogindSleepInhibitor&) = delete;
    LogindSleepInhibitor& operator=(const LogindSleepInhibitor&) = delete;

    void Take();
    void Release();
    bool Held() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;
};

}  // namespace orvessa
