#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/controls.h"

namespace orvessa::qt {

class QtMainWindow : public QWidget, public MainWindow {
  public:
    explicit QtMainWindow(std::function<bool()> onClose);

    // Qt widgets always paint through an off-screen backing store: nothing to switch on.
    void SetDoubleBuffered() override {}
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    Bounds GetBounds() const override;
    void MakeBorderlessBlackOnTop() override;
    void HideCursor() override;
    void SetFocus() override;
    void Close() override { close(); }

    // Children that always fill the client area.
    void KeepFilled(QWidget& child);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::function<bool()> onClose_;
    std::vector<QWidget*> filled_;
};

}  // namespace orvessa::qt
