#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/simcontrols.h"
#include "platform/sim/virtualclock.h"
#include "platform/webbrowser.h"

namespace orvessa::sim {

// What a page does in the simulated browser.
struct SimPage {
    // The document completes (or fails) this long after the navigation; -1 never.
    int64_t loadsInMs = 200;
    bool fails = false;
    // Completions beyond the first, one for each frame, each 100 ms after the one before.
    int frames = 0;
};

// A browser on the virtual clock: each address loads as scripted (an unscripted one completes
// after 200 ms), a later navigation cancels an earlier one's events, and every call on the
// document is recorded.
class SimWebBrowser : public SimControl, public WebBrowser {
  public:
    SimWebBrowser(VirtualClock& clock, const std::map<std::string, SimPage>& pages);

    void Navigate(const std::string& address) override;
    void SetBodyStyle(const std::string& property, const std::string& value) override;
    void SetBodyProperty(const std::string& property, const std::string& value) override;
    void ScrollBy(int x, int y) override;
    void SetOnDocumentComplete(std::function<void()> handler) override;
    void SetOnNavigateError(std::function<void()> handler) override;

    const std::vector<std::string>& Navigations() const { return navigations_; }
    // "style borderStyle=none", "body scroll=no", in order.
    const std::vector<std::string>& DocumentCalls() const { return documentCalls_; }
    // Pixels scrolled down since the last navigation.
    int ScrolledY() const { return scrolledY_; }
    int ScrollCalls() const { return scrollCalls_; }

  private:
    void Finish(uint64_t navigation, bool failed);

    VirtualClock& clock_;
    const std::map<std::string, SimPage>& pages_;
    std::vector<std::unique_ptr<SimTimer>> loads_;
    std::function<void()> onDocumentComplete_;
    std::function<void()> onNavigateError_;
    std::vector<std::string> navigations_;
    std::vector<std::string> documentCalls_;
    uint64_t navigation_ = 0;
    int scrolledY_ = 0;
    int scrollCalls_ = 0;
};

}  // namespace orvessa::sim
