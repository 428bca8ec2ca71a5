#include "TWebBrowser.h"

#include "SysUtils.h"
#include "TApplication.h"
#include "web/EmbeddedBrowser.h"
#include "widgets/FocusChain.h"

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

TWebBrowser::~TWebBrowser() = default;

QWidget *TWebBrowser::view()
{
    if (m_view)
        return m_view;
    m_engine = embeddedBrowser(Application ? ExtractFileDir(Application->ExeName()) : QString());
    if (m_engine) {
        EmbeddedBrowser::Hooks hooks;
        hooks.isSilent = [this] { return Silent; };
        hooks.pageForNewWindow = [this]() -> QObject * {
            TWebBrowser *target = nullptr;
            WordBool cancel;
            if (OnNewWindow2)
                OnNewWindow2(this, target, cancel);
            return cancel || !target || target == this ? nullptr : target->page();
        };
        m_view = m_engine->createView(this, std::move(hooks));
        layout()->addWidget(m_view);
        setFocusProxy(m_view);
    }
    return m_view;
}

QObject *TWebBrowser::page()
{
    return view() ? m_engine->pageOf(m_view) : nullptr;
}

void TWebBrowser::Navigate(const QString &path)
{
    if (view())
        m_engine->navigate(m_view, path);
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
