#pragma once

namespace orvessa {

// Switches the X server's display power management (DPMS) off, so that the monitor is never put
// to standby, and switches it back on when released, only if it was on before. Unlike a
// screen-saver suspension this is a server setting: it outlives the connection that made it.
// Without an X server or DPMS, taking it does nothing.
class X11DpmsOff {
  public:
    X11DpmsOff() = default;
    ~X11DpmsOff();
    X11DpmsOff(const X11DpmsOff&) = delete;
    X11DpmsOff& operator=(const X11DpmsOff&) = delete;

    void Take();
    void Release();
    bool Held() const { return switchedOff_; }

  private:
    bool switchedOff_ = false;
};

}  // namespace orvessa
