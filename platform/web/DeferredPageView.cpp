/*
 * Puts off making the page view until the host is painted or a page is chosen, then gets there in
 * queued steps: loadLibrary(), startEngine(), showWaitingChoice(). m_view tells whether the view
 * exists, and m_waitingChoice holds the last path asked for before it did. view() may make the
 * view ahead of these steps, which then use the one they find.
 */
#include "DeferredPageView.h"

#include "PageViewLoader.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

DeferredPageView::DeferredPageView(QWidget *host, PageView::Hooks hooks)
    : QObject(host)
    , m_host(host)
    , m_hooks(std::move(hooks))
{
    host->setAutoFillBackground(true);
    host->setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    host->installEventFilter(this);
    addZoomKeys();
}

void DeferredPageView::choose(const QString &path)
{
    if (m_view) {
        // An older choice may still wait for the queued showWaitingChoice(), which would otherwise
        // put it over this newer page.
        m_waitingChoice.clear();
        m_view->choose(path);
        return;
    }
    m_waitingChoice = path;
    scheduleStart();
}

PageView *DeferredPageView::view()
{
    if (!m_view)
        makeView();
    return m_view;
}

bool DeferredPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Paint)
        scheduleStart();
    // The event is only watched: the host still has to paint itself.
    return false;
}

void DeferredPageView::scheduleStart()
{
    if (m_startScheduled)
        return;
    // Never reset, so the chain of steps is queued once, whether a paint or a choice comes first.
    m_startScheduled = true;
    m_host->removeEventFilter(this);
    QTimer::singleShot(0, this, &DeferredPageView::loadLibrary);
}

void DeferredPageView::loadLibrary()
{
    loadEngine();
    QTimer::singleShot(0, this, &DeferredPageView::startEngine);
}

void DeferredPageView::startEngine()
{
    view();
    QTimer::singleShot(0, this, &DeferredPageView::showWaitingChoice);
}

void DeferredPageView::makeView()
{
    // The hooks are moved away here, so this must run only once; view() sees to that by testing
    // m_view.
    m_view = createPageView(m_host, std::move(m_hooks));
    m_host->layout()->addWidget(m_view);
    m_host->setFocusProxy(m_view);
}

void DeferredPageView::showWaitingChoice()
{
    // Nothing waits where a choice came once the view was there.
    if (!m_waitingChoice.isNull())
        m_view->choose(std::exchange(m_waitingChoice, QString()));
}

void DeferredPageView::addZoomKeys()
{
    QWidget *beside = m_host->parentWidget() ? m_host->parentWidget() : m_host;
    constexpr Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const struct
    {
        QKeySequence keys;
        int steps;
    } zoomKeys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), 1 },
        { QKeySequence(Qt::CTRL | Qt::Key_Equal), 1 },
        { QKeySequence(Qt::CTRL | Qt::Key_Minus), -1 },
        { QKeySequence(Qt::CTRL | Qt::Key_0), 0 },
        // The keypad's, which Qt 6.11 tells apart from the others.
        { QKeySequence(QKeyCombination(keypad, Qt::Key_Plus)), 1 },
        { QKeySequence(QKeyCombination(keypad, Qt::Key_Minus)), -1 },
        { QKeySequence(QKeyCombination(keypad, Qt::Key_0)), 0 },
    };
    for (const auto &[keys, steps] : zoomKeys) {
        auto *shortcut = new QShortcut(keys, beside);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // (The keypad's keys, and a layout's plus typed with Shift, may
        // match two of these at once.)
        const auto zoom = [this, steps = steps] {
            // Before the view exists the keys do nothing; they do not start the engine.
            if (m_view)
                m_view->zoom(steps);
        };
        connect(shortcut, &QShortcut::activated, this, zoom);
        // Where two shortcuts match one key press, Qt emits this signal instead of activated(), so
        // without it such a press would not zoom.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, zoom);
    }
}
