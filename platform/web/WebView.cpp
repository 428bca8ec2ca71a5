#include "WebView.h"

#include "LocalFileScheme.h"
#include "Logging.h"
#include "PageProcessWatch.h"
#include "PageReader.h"
#include "WebEngine.h"
#include "WebPage.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <iterator>

namespace {

// Entries that work in a view that opens no window, shows no source and
// saves nothing; whatever else the engine offers (a newer one may offer
// more) is left out.
constexpr QWebEnginePage::WebAction kWorking[] = {
    QWebEnginePage::Back,
    QWebEnginePage::Forward,
    QWebEnginePage::Reload,
    QWebEnginePage::Stop,
    QWebEnginePage::Undo,
    QWebEnginePage::Redo,
    QWebEnginePage::Cut,
    QWebEnginePage::Copy,
    QWebEnginePage::Paste,
    QWebEnginePage::PasteAndMatchStyle,
    QWebEnginePage::SelectAll,
    QWebEnginePage::Unselect,
    QWebEnginePage::OpenLinkInThisWindow,
    QWebEnginePage::CopyLinkToClipboard,
    QWebEnginePage::CopyImageToClipboard,
    QWebEnginePage::CopyImageUrlToClipboard,
    QWebEnginePage::CopyMediaUrlToClipboard,
    QWebEnginePage::ToggleMediaControls,
    QWebEnginePage::ToggleMediaLoop,
    QWebEnginePage::ToggleMediaPlayPause,
    QWebEnginePage::ToggleMediaMute,
};

// A browser's zoom levels (Chromium's), as factors of the pages' own size.
constexpr qreal kZoomLevels[] = { 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25,
    1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0 };

// The level a step in (or out) from the zoom now: the next one above (or
// below) it, the last one at the end. A zoom between levels (the wheel's)
// steps to the nearest level on that side.
qreal zoomLevelAfter(qreal now, int steps)
{
    constexpr qreal kSame = 0.001;
    if (steps > 0) {
        for (const qreal level : kZoomLevels) {
            if (level > now + kSame)
                return level;
        }
        return kZoomLevels[std::size(kZoomLevels) - 1];
    }
    for (auto level = std::rbegin(kZoomLevels); level != std::rend(kZoomLevels); ++level) {
        if (*level < now - kSame)
            return *level;
    }
    return kZoomLevels[0];
}

bool isWorking(const QWebEnginePage *page, const QAction *action)
{
    for (const auto webAction : kWorking) {
        if (page->action(webAction) == action)
            return true;
    }
    return false;
}

// The working entries of the engine's menu, in its order and groups, with
// no separator at either end or twice in a row.
void keepWorkingEntries(QMenu *menu, const QWebEnginePage *page)
{
    bool separatorDue = false;
    bool anyKept = false;
    const QList<QAction *> entries = menu->actions();
    for (QAction *action : entries) {
        if (action->isSeparator()) {
            separatorDue = anyKept;
            menu->removeAction(action);
        } else if (!isWorking(page, action)) {
            menu->removeAction(action);
        } else {
            if (separatorDue)
                menu->insertSeparator(action);
            separatorDue = false;
            anyKept = true;
        }
    }
}

// The engine's view: a context menu of working entries only, no dialog of
// the engine's own (a colour picker, say) while silent, the keyboard focus
// taken only by the user.
class SilentView final : public QWebEngineView
{
public:
    SilentView(std::function<bool()> isSilent, std::function<void()> onUserAction, QWidget *parent)
        : QWebEngineView(parent)
        , m_isSilent(std::move(isSilent))
        , m_onUserAction(std::move(onUserAction))
    {
        // Where the user's focus is when the view is made too: a title
        // clicked before the engine had started has it in the list.
        noteFocus(QApplication::focusWidget());
        connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { noteFocus(now); });
    }

    // Tab passes the engine's own widgets by.
    bool tabPassesBy = false;

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void noteFocus(QWidget *now)
    {
        if (now && now->window() == window() && !isAncestorOf(now))
            m_focusOutside = now;
    }

    std::function<bool()> m_isSilent;
    // Called when the user clicks in the page or presses a key there.
    std::function<void()> m_onUserAction;
    QPointer<QWidget> m_focusOutside;
};

// The engine makes its dialogs and its drawing surface as children of the
// view; each child is looked at once it is complete, before it can show.
void SilentView::childEvent(QChildEvent *event)
{
    QWebEngineView::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool SilentView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        // Where a reading text stands in front, Tab reaches it and not the
        // engine's drawing surface behind; a click still does.
        if (tabPassesBy && watched->isWidgetType() && !qobject_cast<QDialog *>(watched))
            static_cast<QWidget *>(watched)->setFocusPolicy(Qt::ClickFocus);
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && m_isSilent()) {
            // Never on screen, never in the way of the window (a dialog off
            // screen that is modal stays so after it closes: the window
            // would take no more input), and answered as if dismissed.
            dialog->setAttribute(Qt::WA_DontShowOnScreen);
            dialog->setWindowModality(Qt::NonModal);
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress) {
        if (event->spontaneous())
            m_onUserAction();
    } else if (event->type() == QEvent::FocusIn) {
        // The engine itself focuses a new surface after its page process
        // ended, or when a script asks: the focus goes back where the user
        // left it. The user's own ways in (mouse, Tab) stand.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason)
            m_focusOutside = nullptr;
        else if (m_focusOutside)
            QMetaObject::invokeMethod(
                m_focusOutside, [focus = m_focusOutside] { focus->setFocus(); },
                Qt::QueuedConnection);
    }
    return QWebEngineView::eventFilter(watched, event);
}

void SilentView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    keepWorkingEntries(menu, page());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

} // namespace

WebView::WebView(Hooks hooks, QWidget *parent)
    : PageView(parent)
    , m_page(new WebPage(WebEngine::profile(), this))
    , m_watch(new PageProcessWatch(m_page))
{
    auto *view = new SilentView(hooks.isSilent, [this] { m_page->userActed(); }, this);
    m_view = view;
    m_page->isSilent = std::move(hooks.isSilent);
    m_page->onNewWindow = [pick = std::move(hooks.viewForNewWindow)]() -> QWebEnginePage * {
        auto *target = qobject_cast<WebView *>(pick ? pick() : nullptr);
        return target ? target->webPage() : nullptr;
    };
    m_view->setPage(m_page);
    // Once each page has loaded, what the pages before it left is collected
    // (the 6.8 engine would keep it for hundreds of pages), asked in the
    // page's own world, by the program: see bench/README.md for why there.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_page->runJavaScript(QStringLiteral("typeof gc === 'function' && gc()"),
                QWebEngineScript::MainWorld);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // For a screen reader, a text of the page in front of the view.
    if (QAccessible::isActive()) {
        // Where it stands, a screen reader meets the reading text alone, not
        // the engine's own tree of the page (which Orca cannot read, and some
        // of whose nodes say they have the focus when they have not).
        if (hooks.describeFocusHandedOn)
            hooks.describeFocusHandedOn(staticMetaObject);
        m_reader = new PageReader(m_page, hooks, this);
        m_reader->raise();
        setFocusProxy(m_reader);
        view->tabPassesBy = true;
        view->setFocusPolicy(Qt::ClickFocus);
    }
}

void WebView::resizeEvent(QResizeEvent *event)
{
    PageView::resizeEvent(event);
    if (m_reader)
        m_reader->setGeometry(rect());
}

WebView::~WebView()
{
    // The page must go before the view that shows it.
    delete m_page;
}

void WebView::choose(const QString &path)
{
    const QUrl url = LocalFileScheme::urlForPath(path);
    LocalFileScheme *scheme = WebEngine::pageScheme();
    scheme->allowFolder(QFileInfo(path).absolutePath());
    scheme->choose(url);
    if (m_reader)
        m_reader->forgetPage();
    m_page->load(url);
    m_watch->watch(url);
}

void WebView::zoom(int steps)
{
    const qreal factor = steps == 0 ? 1.0 : zoomLevelAfter(m_page->zoomFactor(), steps);
    qCDebug(lcWeb) << "zoom" << m_page->zoomFactor() << "->" << factor;
    m_page->setZoomFactor(factor);
}

extern "C" Q_DECL_EXPORT PageView *morvellanCreatePageView(QWidget *parent, PageView::Hooks hooks)
{
    // Before the engine's first object, which locks the schemes it knows.
    static const bool registered = (LocalFileScheme::registerScheme(), true);
    Q_UNUSED(registered);
    // The engine starts with its profile: the longest call of its start,
    // which holds the window.
    QElapsedTimer timer;
    timer.start();
    WebEngine::profile();
    qCDebug(lcWeb) << "the web engine started in" << timer.elapsed() << "ms";
    timer.restart();
    auto *view = new WebView(std::move(hooks), parent);
    qCDebug(lcWeb) << "the page view made in" << timer.elapsed() << "ms";
    return view;
}
