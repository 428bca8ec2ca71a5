#pragma once

#include <QPointer>
#include <QWebEngineView>

#include <functional>

class PageProcessWatch;
class WebPage;

// The engine's view with its page (which the view owns and lets go first):
// a context menu of working entries only, no dialog of the engine's own (a
// colour picker, say) while silent, the keyboard focus taken only by the
// user, and the page process watched.
class WebView final : public QWebEngineView
{
    Q_OBJECT

public:
    WebView(std::function<bool()> isSilent, QWidget *parent);
    ~WebView() override;

    // Loads the local file at path, the page the user chose.
    void choose(const QString &path);

    WebPage *webPage() const { return m_page; }

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::function<bool()> m_isSilent;
    QPointer<QWidget> m_focusOutside;
    WebPage *m_page = nullptr;
    PageProcessWatch *m_watch = nullptr;
};
