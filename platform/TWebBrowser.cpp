#include "TWebBrowser.h"

#include "web/PageViewLoader.h"
#include "widgets/Accessibility.h"
#include "widgets/FocusChain.h"
#include "widgets/SpokenText.h"

#include <QTimer>
#include <QVBoxLayout>

#include <utility>

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    describeFocusAsItsOwn("TWebBrowser");
    // Blank as an empty page is, before the engine has started.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TWebBrowser::~TWebBrowser() = default;

PageView *TWebBrowser::view()
{
    if (m_view)
        return m_view;
    PageView::Hooks hooks;
    hooks.isSilent = [this] { return Silent; };
    hooks.viewForNewWindow = [this]() -> PageView * {
        TWebBrowser *target = nullptr;
        WordBool cancel;
        if (OnNewWindow2)
            OnNewWindow2(this, target, cancel);
        return cancel || !target || target == this ? nullptr : target->view();
    };
    hooks.spokenText = spokenText;
    m_view = createPageView(this, std::move(hooks));
    layout()->addWidget(m_view);
    setFocusProxy(m_view);
    return m_view;
}

void TWebBrowser::Navigate(const QString &path)
{
    if (m_view) {
        m_waitingChoice.clear();
        m_view->choose(path);
        return;
    }
    // Before the engine has started, its start and the page's load each
    // take a turn of their own, so that the window answers in between; the
    // last page asked for meanwhile is the one shown.
    m_waitingChoice = path;
    startEngine();
}

bool TWebBrowser::focusNextPrevChild(bool next)
{
    return focusNextOutside(this, next);
}

void TWebBrowser::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // After the window's first paint, so that the window is there at once,
    // and before the first choice, so that the first page comes fast.
    startEngine();
}

void TWebBrowser::startEngine()
{
    // Its library, its start and a page asked for before it in turns of
    // their own, so that the window answers in between.
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    QTimer::singleShot(0, this, [this] {
        loadEngine();
        QTimer::singleShot(0, this, [this] {
            view();
            // Gone if a choice was made once the view was there.
            QTimer::singleShot(0, this, [this] {
                if (!m_waitingChoice.isNull())
                    view()->choose(std::exchange(m_waitingChoice, QString()));
            });
        });
    });
}
