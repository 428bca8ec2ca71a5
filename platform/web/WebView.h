#pragma once

#include "PageView.h"

#include <QTimer>

class PageProcessWatch;
class PageReader;
class QWebEngineView;
class WebPage;

// The engine's side of the page view: the engine's own view with its page
// (which go in that order), the page process watched.
class WebView final : public PageView
{
    Q_OBJECT

public:
    static constexpr int CollectAfter = 2000; // ms a page is on show before the collection

    WebView(Hooks hooks, QWidget *parent);
    ~WebView() override;

    void choose(const QString &path) override;

    QWebEngineView *engineView() const { return m_view; }
    WebPage *webPage() const { return m_page; }

private:
    WebPage *m_page;
    PageProcessWatch *m_watch;
    QWebEngineView *m_view = nullptr;
    PageReader *m_reader = nullptr;
    QTimer m_collect;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
