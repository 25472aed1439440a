#include "platform/qt/qtmainwindow.h"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>

#include "platform/boarderror.h"

namespace orvessa::qt {

namespace {
// X11 cannot make a window larger than this, nor smaller than one pixel.
constexpr int kLargestSide = 32767;
int WindowSide(int side) {
    return std::clamp(side, 1, kLargestSide);
}
}  // namespace

QtMainWindow::QtMainWindow(std::function<bool()> onClose) : onClose_(std::move(onClose)) {
    setWindowTitle("Orvessa");
    resize(819, 536);
}

void QtMainWindow::SetLeft(int left) {
    move(left, y());
}

void QtMainWindow::SetTop(int top) {
    move(x(), top);
}

void QtMainWindow::SetWidth(int width) {
    resize(WindowSide(width), height());
}

void QtMainWindow::SetHeight(int height) {
    resize(width(), WindowSide(height));
}

Bounds QtMainWindow::GetBounds() const {
    const QRect frame = geometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void QtMainWindow::MakeBorderlessBlackOnTop() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    const bool wasVisible = isVisible();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (wasVisible) {
        show();
    }
}

void QtMainWindow::HideCursor() {
    QApplication::setOverrideCursor(Qt::BlankCursor);
}

void QtMainWindow::SetFocus() {
    if (!isVisible() || !isEnabled()) {
        throw BoardError("Cannot focus a disabled or invisible window");
    }
    // Focus within the window only: asking the window manager to activate it would bring the
    // board to the front, which only ForceFocus may do.
    setFocus(Qt::OtherFocusReason);
}

void QtMainWindow::KeepFilled(QWidget& child) {
    filled_.push_back(&child);
    child.setGeometry(rect());
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    if (!onClose_()) {
        event->ignore();
        return;
    }
    event->accept();
}

void QtMainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* child : filled_) {
        child->setGeometry(rect());
    }
}

}  // namespace orvessa::qt
