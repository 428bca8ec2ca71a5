#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>

#include <functional>

// The rules that live on the page: no window of its own, no dialogs while
// silent, refused credentials and permissions, no reading of local files
// by script, no output.
class WebPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit WebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Asked whenever the page would open a window; the page to show that
    // window's content in, or nullptr to refuse it.
    std::function<QWebEnginePage *()> onNewWindow;

    // Asked before any dialog of the engine's own.
    std::function<bool()> isSilent;

    // The user has just clicked in the page or pressed a key there: for a
    // while, a link to the web the page follows is the user's doing.
    void userActed() { m_sinceUserAction.start(); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
        const QString &defaultValue, QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
        const QStringList &acceptedMimeTypes) override;
    // A page's console is its own business: nothing of it reaches the
    // program's output, however much a page writes.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int lineNumber, const QString &sourceID) override;

private:
    bool silent() const { return isSilent && isSilent(); }
    // The rules a navigation of the page's passes, besides the refused
    // schemes: to the web only as the user asks; frames within their limits.
    bool mayGoToTheWeb(const QUrl &url, NavigationType type);
    bool mayLoadInFrame(NavigationType type);
    void startCappingFrames();
    void stopCappingFrames();

    int m_frameLoads = 0; // of frames, since the page's own document began
    QElapsedTimer m_sinceUserAction;
    QElapsedTimer m_sinceWebNavigation; // since one from a local page was let go
};
