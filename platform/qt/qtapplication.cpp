#include "platform/qt/qtapplication.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace orvessa::qt {

void QtErrorBox::Open(const std::string& caption, const std::string& text,
                      std::function<void()> onClosed) {
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromStdString(caption),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setTextFormat(Qt::PlainText);
    // Modal for input, but shown without a loop of its own: the handler that reported the
    // error returns at once, so its timer fires again on time while the box waits for an
    // answer. The button takes the keyboard, as nobody has a mouse here.
    box->setWindowModality(Qt::ApplicationModal);
    box->setDefaultButton(QMessageBox::Ok);
    QObject::connect(box, &QMessageBox::finished, [onClosed = std::move(onClosed)] { onClosed(); });
    open_ = box;
    box->show();
    box->raise();
    box->activateWindow();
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
