/*
 * A web page for the board that refuses anything interactive. Certificate errors, feature
 * permissions, full-screen and protocol-handler requests are rejected as they arrive. Script
 * dialogs, console output and file choosers get an empty or negative answer, so nothing waits for
 * a user.
 */
#include "presenters/web/boardwebpage.h"

#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

namespace orvessa {

BoardWebPage::BoardWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    // A certificate that failed its checks ends that load instead of letting it go on.
    connect(this, &QWebEnginePage::certificateError,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::featurePermissionRequested,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

void BoardWebPage::javaScriptAlert(const QUrl&, const QString&) {}

// False answers as if Cancel were pressed; the prompt below also leaves its result untouched.
bool BoardWebPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

bool BoardWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

void BoardWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                            const QString&) {}

// An empty list counts as a cancelled chooser, so no file is picked.
QStringList BoardWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}

}  // namespace orvessa
