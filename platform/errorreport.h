#pragma once

#include <functional>
#include <string>

namespace orvessa {

// The modal box the error report shows. Open returns at once, without a message loop of its
// own, so the handler that reported keeps its timer's schedule; onClosed runs when the person
// has dismissed the box.
class ErrorBox {
  public:
    virtual ~ErrorBox() = default;
    virtual void Open(const std::string& caption, const std::string& text,
                      std::function<void()> onClosed) = 0;
    virtual void ChangeText(const std::string& text) = 0;
};

// The standard error report: one box at a time. A handler that fails again and again while
// the box is open (timers keep firing inside a modal box) does not pile up boxes: each
// report is folded into the open box, which shows the latest text and how many came since.
class StandardErrorReport {
  public:
    StandardErrorReport(ErrorBox& box, std::string caption);
    void Report(const std::string& text);
    bool BoxOpen() const { return open_; }

    static std::string FoldedText(const std::string& text, int repeats);

  private:
    ErrorBox& box_;
    std::string caption_;
    bool open_ = false;
    int repeats_ = 0;
};

}  // namespace orvessa
