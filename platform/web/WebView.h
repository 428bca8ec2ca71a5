#pragma once

#include "PageView.h"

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
    WebView(Hooks hooks, QWidget *parent);
    ~WebView() override;

    void choose(const QString &path) override;
    void zoom(int steps) override;

    QWebEngineView *engineView() const { return m_view; }
    WebPage *webPage() const { return m_page; }

private:
    WebPage *m_page;
    PageProcessWatch *m_watch;
    QWebEngineView *m_view = nullptr;
    PageReader *m_reader = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
