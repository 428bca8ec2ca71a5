#include "TWebBrowser.h"

#include "SysUtils.h"
#include "web/LocalFileScheme.h"
#include "web/PageProcessWatch.h"
#include "web/WebEngine.h"
#include "web/WebPage.h"
#include "web/WebView.h"
#include "widgets/FocusChain.h"

#include <QDir>
#include <QTimer>
#include <QVBoxLayout>

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Blank as an empty page is, before the engine has started.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TWebBrowser::~TWebBrowser()
{
    // The page must go before the view that shows it.
    delete m_page;
}

QWebEngineView *TWebBrowser::view()
{
    if (!m_view) {
        const auto isSilent = [this] { return Silent; };
        m_view = new WebView(isSilent, this);
        layout()->addWidget(m_view);
        setFocusProxy(m_view);
        m_page = new WebPage(WebEngine::profile(), this);
        m_page->isSilent = isSilent;
        m_page->onNewWindow = [this]() -> QWebEnginePage * {
            TWebBrowser *target = nullptr;
            WordBool cancel;
            if (OnNewWindow2)
                OnNewWindow2(this, target, cancel);
            return cancel || !target || target == this ? nullptr : target->page();
        };
        m_watch = new PageProcessWatch(m_page);
        m_view->setPage(m_page);
    }
    return m_view;
}

QWebEnginePage *TWebBrowser::page()
{
    view();
    return m_page;
}

void TWebBrowser::Navigate(const QString &path)
{
    const QUrl url = LocalFileScheme::urlForPath(path);
    LocalFileScheme *scheme = WebEngine::pageScheme();
    scheme->allowFolder(ExtractFileDir(QDir::toNativeSeparators(path)));
    scheme->choose(url);
    page()->load(url);
    m_watch->watch(url);
}

bool TWebBrowser::focusNextPrevChild(bool next)
{
    return focusNextOutside(this, next);
}

void TWebBrowser::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Starting the engine takes a while: after the window's first paint, so
    // that the window is there at once, and before the first choice, so that
    // the first page comes fast.
    if (!m_startScheduled) {
        m_startScheduled = true;
        QTimer::singleShot(0, this, [this] { view(); });
    }
}
