#include "platform/qt/qtapplication.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace orvessa::qt {

void QtErrorBox::Open(const std::string& caption, const std::string& text,
                      std::function<void()> onClosed) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
    open_ = &box;
    // Timers keep firing while the box is open, as in the main loop.
    box.exec();
    open_ = nullptr;
    onClosed();
}

void QtErrorBox::ChangeText(const std::string& text) {
    if (open_) {
        open_->setText(QString::fromStdString(text));
    }
}

QtApplication::QtApplication(const std::string& title) : report_(box_, title) {}

void QtApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtApplication::WaitForMessageOr(int fd) {
    // Sleeps in the event loop until a message arrives, the descriptor becomes readable being
    // one of them.
    QSocketNotifier notifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated,
                     [&notifier] { notifier.setEnabled(false); });
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void QtApplication::BringToFront() {
    if (window_ != nullptr) {
        window_->raise();
        window_->activateWindow();
    }
}

}  // namespace orvessa::qt
