#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/qtcontrols.h"
#include "platform/webbrowser.h"

class QWebEngineProfile;
class QWebEngineView;

namespace orvessa {

class BoardWebPage;

// The browser control on Qt WebEngine. The engine starts at the first navigation, so a board
// without web pages never pays for it. Its profile is off the record: nothing is kept on disk
// between pages or restarts. Pages have a black background, no scroll bars, no context menu
// and no downloads.
class QtWebBrowser : public qt::QtChild<QWidget, WebBrowser> {
  public:
    explicit QtWebBrowser(QWidget* window);
    ~QtWebBrowser() override;
    QtWebBrowser(const QtWebBrowser&) = delete;
    QtWebBrowser& operator=(const QtWebBrowser&) = delete;

    void Navigate(const std::string& address) override;
    void SetBodyStyle(const std::string& property, const std::string& value) override;
    void SetBodyProperty(const std::string& property, const std::string& value) override;
    void ScrollBy(int x, int y) override;
    void SetOnDocumentComplete(std::function<void()> handler) override {
        onDocumentComplete_ = std::move(handler);
    }
    void SetOnNavigateError(std::function<void()> handler) override {
        onNavigateError_ = std::move(handler);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void StartEngine();
    // Runs the script against the shown document, apart from the page's own scripts; a
    // document without what the script needs makes it do nothing.
    void RunGuarded(const QString& statement);

    QWebEngineProfile* profile_ = nullptr;
    BoardWebPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    std::function<void()> onDocumentComplete_;
    std::function<void()> onNavigateError_;
};

}  // namespace orvessa
