#include "TWebBrowser.h"

#include "SysUtils.h"
#include "web/LocalFileScheme.h"
#include "web/PageProcessWatch.h"
#include "web/WebEngine.h"
#include "web/WebPage.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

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

// The engine's view with a context menu of working entries only, no dialog
// of the engine's own (a colour picker, say) while silent, and the keyboard
// focus taken only by the user.
class WebView final : public QWebEngineView
{
public:
    WebView(std::function<bool()> isSilent, QWidget *parent)
        : QWebEngineView(parent)
        , m_isSilent(std::move(isSilent))
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now->window() == window() && !isAncestorOf(now))
                m_focusOutside = now;
        });
    }

protected:
    // The engine makes its dialogs and its drawing surface as children of
    // the view; each child is looked at once it is complete, before it can
    // show.
    void childEvent(QChildEvent *event) override
    {
        QWebEngineView::childEvent(event);
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && m_isSilent()) {
                // Never on screen, and answered as if dismissed.
                dialog->setAttribute(Qt::WA_DontShowOnScreen);
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The engine itself focuses a new surface after its page process
            // ended, or when a script asks: the focus goes back where the
            // user left it. The user's own ways in (mouse, Tab) stand.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason)
                m_focusOutside = nullptr;
            else if (m_focusOutside)
                QMetaObject::invokeMethod(
                    m_focusOutside, [focus = m_focusOutside] { focus->setFocus(); },
                    Qt::QueuedConnection);
        }
        return QWebEngineView::eventFilter(watched, event);
    }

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

private:
    std::function<bool()> m_isSilent;
    QPointer<QWidget> m_focusOutside;
};

} // namespace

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
        const auto isSilent = [this] { return Silent; };
        m_view = new WebView(isSilent, this);
        layout()->addWidget(m_view);
        setFocusProxy(m_view);
        m_page = new WebPage(WebEngine::Profile(), this);
        m_page->IsSilent = isSilent;
        m_page->OnNewWindow = [this]() -> QWebEnginePage * {
            TWebBrowser *target = nullptr;
            WordBool cancel;
            if (OnNewWindow2)
                OnNewWindow2(this, target, cancel);
            return cancel || !target || target == this ? nullptr : target->Page();
        };
        m_watch = new PageProcessWatch(m_page);
        m_view->setPage(m_page);
    }
    return m_view;
}

QWebEnginePage *TWebBrowser::Page()
{
    View();
    return m_page;
}

void TWebBrowser::Navigate(const QString &path)
{
    const QUrl url = LocalFileScheme::UrlForPath(path);
    WebEngine::PageScheme()->AllowFolder(ExtractFileDir(QDir::toNativeSeparators(path)));
    Page()->load(url);
    m_watch->Watch(url);
}

bool TWebBrowser::focusNextPrevChild(bool next)
{
    // The engine's drawing surface is made later than the window's other
    // controls, so its own place in the order is not the view's.
    QWidget *candidate = this;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        const bool takesTab = (candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled()
            && candidate->isVisibleTo(window()) && !candidate->focusProxy()
            && !isAncestorOf(candidate) && candidate->window() == window();
        if (takesTab) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != this);
    return false;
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
