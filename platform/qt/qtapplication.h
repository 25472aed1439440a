/*
 * Implements the board's application and error-box interfaces on Qt. QtApplication sends
 * ShowException through a StandardErrorReport built over its own QtErrorBox. It also keeps the
 * main window for BringToFront and records whether Terminate has run.
 */
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/application.h"
#include "platform/errorreport.h"

namespace orvessa::qt {

// A modal message box that stays above the board's top-most window.
class QtErrorBox : public ErrorBox {
  public:
    void Open(const std::string& caption, const std::string& text,
              std::function<void()> onClosed) override;
    void ChangeText(const std::string& text) override;

  private:
    // QPointer clears itself when the box deletes itself on close, so ChangeText does nothing once
    // the box is gone.
    QPointer<QMessageBox> open_;
};

class QtApplication : public Application {
  public:
    explicit QtApplication(const std::string& title);

    // The window is not owned. Until it is set, BringToFront does nothing.
    void SetMainWindow(QWidget& window) { window_ = &window; }
    void ProcessMessages() override;
    bool Terminated() const override { return terminated_; }
    void WaitForMessageOr(int fd) override;
    void Terminate() override;
    void BringToFront() override;
    void ShowException(const std::string& text) override { report_.Report(text); }

  private:
    // box_ must be declared before report_: members are built in declaration order, and report_ is
    // constructed with box_.
    QtErrorBox box_;
    StandardErrorReport report_;
    QWidget* window_ = nullptr;
    bool terminated_ = false;
};

}  // namespace orvessa::qt
