#include "TWebBrowser.h"

#include "LocalFileScheme.h"
#include "TWebBrowserPage.h"

#include <QContextMenuEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The off-the-record default profile keeps cache, cookies and history in
// memory; the program writes no files.
QWebEngineProfile *Profile()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    if (!profile->urlSchemeHandler(LocalFileScheme::Name))
        profile->installUrlSchemeHandler(LocalFileScheme::Name, new LocalFileScheme(profile));
    return profile;
}

// Entries that would open a window, show source or save a file: none of them
// can work in this view.
bool IsUnusable(const QWebEnginePage *page, const QAction *action)
{
    static constexpr QWebEnginePage::WebAction kUnusable[] = {
        QWebEnginePage::OpenLinkInNewWindow,
        QWebEnginePage::OpenLinkInNewTab,
        QWebEnginePage::OpenLinkInNewBackgroundTab,
        QWebEnginePage::ViewSource,
        QWebEnginePage::DownloadLinkToDisk,
        QWebEnginePage::DownloadImageToDisk,
        QWebEnginePage::DownloadMediaToDisk,
        QWebEnginePage::SavePage,
        QWebEnginePage::InspectElement,
    };
    for (const auto webAction : kUnusable) {
        if (page->action(webAction) == action)
            return true;
    }
    return false;
}

void RemoveStraySeparators(QMenu *menu)
{
    bool previousWasSeparator = true; // no separator at the top
    QAction *lastSeparator = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            if (previousWasSeparator) {
                menu->removeAction(action);
                continue;
            }
            lastSeparator = action;
            previousWasSeparator = true;
        } else {
            previousWasSeparator = false;
            lastSeparator = nullptr;
        }
    }
    if (lastSeparator)
        menu->removeAction(lastSeparator);
}

// The engine's view with a context menu of working entries only.
class WebView final : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (IsUnusable(page(), action))
                menu->removeAction(action);
        }
        RemoveStraySeparators(menu);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }
};

} // namespace

QStringList TWebBrowser::InitializeEngine()
{
    LocalFileScheme::Register();
    // The engine's start-up report is for its developers, not for users.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Pages are drawn in software: the engine then needs no OpenGL, which
    // takes long to start and much memory where it runs in software anyway,
    // and the window need not be made again for it once it is on screen.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Smaller caches: memory stays flat however many pages are shown.
    return { QStringLiteral("--enable-low-end-device-mode") };
}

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

QWebEngineView *TWebBrowser::View()
{
    if (!m_view) {
        m_view = new WebView(this);
        layout()->addWidget(m_view);
        setFocusProxy(m_view);
        m_page = new TWebBrowserPage(Profile(), this);
        m_view->setPage(m_page);
    }
    return m_view;
}

TWebBrowserPage *TWebBrowser::Page()
{
    View();
    return m_page;
}

void TWebBrowser::Navigate(const QString &path)
{
    Page()->load(LocalFileScheme::UrlForPath(path));
}

void TWebBrowser::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Starting the engine takes a while: after the window's first paint, so
    // that the window is there at once, and before the first choice, so that
    // the first page comes fast.
    if (!m_startScheduled) {
        m_startScheduled = true;
        QTimer::singleShot(0, this, [this] { View(); });
    }
}
