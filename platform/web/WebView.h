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
    // ms after a page has loaded before the collection of what the pages
    // before it left: at once, since one collection late in a run of pages
    // frees little of theirs on the 6.8 engine (102 MiB of the page
    // process's own after 400 pages), one after each page all of it.
    static constexpr int CollectAfter = 0;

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
