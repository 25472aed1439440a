/*
 * Simulates the browser control on the virtual clock. Navigate records the address, stops the
 * timers of every earlier load and starts one timer for each scripted event; each timer switches
 * itself off and calls Finish. Finish runs the completion or error handler only while its
 * navigation number is still the current one, so the events of a superseded navigation are
 * dropped. Body and scroll calls are only recorded.
 */
#include "platform/sim/simwebbrowser.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace orvessa::sim {

SimWebBrowser::SimWebBrowser(VirtualClock& clock, const std::map<std::string, SimPage>& pages)
    : SimControl(false), clock_(clock), pages_(pages) {}

void SimWebBrowser::Navigate(const std::string& address) {
    navigations_.push_back(address);
    // The number this navigation's timers carry; Finish compares it with navigation_ to drop the
    // events of any earlier navigation.
    const uint64_t navigation = ++navigation_;
    // Kept, only stopped: the handler of one of them may be what navigates.
    for (const auto& load : loads_) {
        load->SetEnabled(false);
    }
    scrolledY_ = 0;
    const auto scripted = pages_.find(address);
    // An unscripted address behaves as a default SimPage.
    const SimPage page = scripted == pages_.end() ? SimPage{} : scripted->second;
    if (page.loadsInMs < 0) {
        return;
    }
    // Each event is a message of its own: it comes from the loop, never inside Navigate.
    for (int event = 0; event <= (page.fails ? 0 : page.frames); ++event) {
        auto load = std::make_unique<SimTimer>(
            clock_, static_cast<int32_t>(std::max<int64_t>(1, page.loadsInMs + 100 * event)), true);
        SimTimer* timer = load.get();
        timer->SetOnTimer([this, timer, navigation, failed = page.fails] {
            // The clock restarts the countdown just before firing; switching the timer off here
            // stops that countdown, so each timer fires once.
            timer->SetEnabled(false);
            Finish(navigation, failed);
        });
        loads_.push_back(std::move(load));
    }
}

void SimWebBrowser::Finish(uint64_t navigation, bool failed) {
    if (navigation != navigation_) {
        return;
    }
    const std::function<void()> handler = failed ? onNavigateError_ : onDocumentComplete_;
    if (handler) {
        handler();
    }
}

void SimWebBrowser::SetBodyStyle(const std::string& property, const std::string& value) {
    documentCalls_.push_back("style " + property + "=" + value);
}

void SimWebBrowser::SetBodyProperty(const std::string& property, const std::string& value) {
    documentCalls_.push_back("body " + property + "=" + value);
}

void SimWebBrowser::ScrollBy(int x, int y) {
    ++scrollCalls_;
    (void)x;
    scrolledY_ += y;
}

void SimWebBrowser::SetOnDocumentComplete(std::function<void()> handler) {
    onDocumentComplete_ = std::move(handler);
}

void SimWebBrowser::SetOnNavigateError(std::function<void()> handler) {
    onNavigateError_ = std::move(handler);
}

}  // namespace orvessa::sim
