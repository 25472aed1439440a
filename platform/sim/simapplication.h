/*
 * Simulated error box and application for tests: exceptions go through a StandardErrorReport onto
 * the application's own box, loop calls act on the shared VirtualClock, and counters record what
 * was asked.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/errorreport.h"
#include "platform/sim/virtualclock.h"

namespace orvessa::sim {

// The error box as a record: it stays open until the test dismisses it.
class SimErrorBox : public ErrorBox {
  public:
    void Open(const std::string& caption, const std::string& text,
              std::function<void()> onClosed) override;
    void ChangeText(const std::string& text) override { text_ = text; }
    void Dismiss();

    // Open exactly while a close callback is held, so Open with an empty callback reads as closed,
    // and Dismiss closes it.
    bool IsOpen() const { return static_cast<bool>(onClosed_); }
    const std::string& Caption() const { return caption_; }
    const std::string& Text() const { return text_; }
    // Counts every Open, including one over a box still open.
    int TimesOpened() const { return timesOpened_; }

  private:
    std::string caption_;
    std::string text_;
    std::function<void()> onClosed_;
    int timesOpened_ = 0;
};

class SimApplication : public Application {
  public:
    SimApplication(VirtualClock& clock, const std::string& title);

    void ProcessMessages() override;
    bool Terminated() const override { return terminated_; }
    void WaitForMessageOr(int fd) override;
    void Terminate() override;
    void BringToFront() override { ++bringToFrontCount_; }
    void ShowException(const std::string& text) override { report_.Report(text); }

    SimErrorBox& ErrorBox() { return box_; }
    int BringToFrontCount() const { return bringToFrontCount_; }
    int ProcessMessagesCount() const { return processMessagesCount_; }

  private:
    VirtualClock& clock_;
    // Declared before report_, which is built on it, so the box exists first.
    SimErrorBox box_;
    StandardErrorReport report_;
    bool terminated_ = false;
    int bringToFrontCount_ = 0;
    int processMessagesCount_ = 0;
};

}  // namespace orvessa::sim
