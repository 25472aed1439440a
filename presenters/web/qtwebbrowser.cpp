#include "presenters/web/qtwebbrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "presenters/web/boardwebpage.h"

namespace orvessa {

namespace {

// The text as a script's string literal.
QString ScriptString(const std::string& text) {
    const QByteArray array =
        QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    // "[...]" without its brackets.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

QtWebBrowser::QtWebBrowser(QWidget* window) : QtChild(window) {
    hide();
}

QtWebBrowser::~QtWebBrowser() {
    // The page goes before its profile, as the engine requires.
    delete view_;
    delete page_;
    delete profile_;
}

void QtWebBrowser::StartEngine() {
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profile_, &QWebEngineProfile::downloadRequested,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    page_ = new BoardWebPage(profile_, this);
    // No white flash between a picture and a page.
    page_->setBackgroundColor(Qt::black);
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    connect(page_, &QWebEnginePage::loadingChanged, [this](const QWebEngineLoadingInfo& info) {
        // A load stopped by the next navigation reports nothing, as a superseded one should.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && onDocumentComplete_) {
            onDocumentComplete_();
        } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && onNavigateError_) {
            onNavigateError_();
        }
    });
    // A page whose renderer died shows nothing more: it ends like a failed navigation, and
    // the next navigation starts a fresh renderer.
    connect(page_, &QWebEnginePage::renderProcessTerminated,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && onNavigateError_) {
                    onNavigateError_();
                }
            });
    view_ = new QWebEngineView(this);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    // Nobody works the board: clicks and keys never reach the page, which selects no text
    // and follows no link by them.
    view_->setEnabled(false);
    view_->setGeometry(rect());
    view_->show();
}

void QtWebBrowser::Navigate(const std::string& address) {
    if (page_ == nullptr) {
        StartEngine();
    }
    page_->load(QUrl(QString::fromStdString(address)));
}

void QtWebBrowser::SetBodyStyle(const std::string& property, const std::string& value) {
    RunGuarded("document.body.style[" + ScriptString(property) + "] = " + ScriptString(value));
}

void QtWebBrowser::SetBodyProperty(const std::string& property, const std::string& value) {
    RunGuarded("document.body[" + ScriptString(property) + "] = " + ScriptString(value));
}

void QtWebBrowser::ScrollBy(int x, int y) {
    RunGuarded(QString("window.scrollBy(%1, %2)").arg(x).arg(y));
}

void QtWebBrowser::RunGuarded(const QString& statement) {
    if (page_ == nullptr) {
        return;
    }
    page_->runJavaScript("try { " + statement + "; } catch (e) {}",
                         QWebEngineScript::ApplicationWorld);
}

void QtWebBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_ != nullptr) {
        view_->setGeometry(rect());
    }
}

}  // namespace orvessa
