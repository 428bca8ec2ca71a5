#include "TWebBrowser.h"

#include "LocalFileScheme.h"
#include "TWebBrowserPage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineProfile>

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

} // namespace

void TWebBrowser::InitializeEngine()
{
    LocalFileScheme::Register();
}

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWebEngineView(parent)
{ }

TWebBrowser::~TWebBrowser()
{
    // The page must go while the view still knows it.
    delete m_page;
}

TWebBrowserPage *TWebBrowser::Page()
{
    if (!m_page) {
        m_page = new TWebBrowserPage(Profile(), this);
        setPage(m_page);
    }
    return m_page;
}

void TWebBrowser::Navigate(const QString &path)
{
    Page()->load(LocalFileScheme::UrlForPath(path));
}

void TWebBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (IsUnusable(m_page, action))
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
