#pragma once

#include <QWebEnginePage>

class TWebBrowser;

// The rules of TWebBrowser that live on the page: refused windows, silent
// dialogs, refused credentials and permissions.
class TWebBrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    TWebBrowserPage(QWebEngineProfile *profile, TWebBrowser *browser);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
        const QString &defaultValue, QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
        const QStringList &acceptedMimeTypes) override;

private:
    TWebBrowser *m_browser;
};
