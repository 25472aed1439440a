#pragma once

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace orvessa {

// A page that never waits for a click: script dialogs, file choosers, certificate questions,
// permission requests and full-screen requests are refused at once, and script messages are
// not printed.
class BoardWebPage : public QWebEnginePage {
  public:
    BoardWebPage(QWebEngineProfile* profile, QObject* parent);

  protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
};

}  // namespace orvessa
