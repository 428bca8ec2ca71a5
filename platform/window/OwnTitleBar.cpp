#include "OwnTitleBar.h"

#include "TitleBar.h"

#include <QEvent>
#include <QWidget>

void OwnTitleBar::attach(QWidget *window)
{
    if (!window->findChild<OwnTitleBar *>(QString(), Qt::FindDirectChildrenOnly))
        new OwnTitleBar(window);
}

OwnTitleBar::OwnTitleBar(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_size(window->size() + QSize(0, TitleBar::Height))
{
    // A fixed size stays out of the window's description: the toolkit would
    // hold a maximised window to it, which the compositor takes for an error
    // and ends the program. (Any title bar button asks the toolkit for its
    // title bar.)
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        control->move(control->pos() + QPoint(0, TitleBar::Height));
    m_titleBar = new TitleBar(window);
    window->setMinimumSize(m_size);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(m_size);
    m_titleBar->setGeometry(0, 0, m_size.width(), TitleBar::Height);
    window->installEventFilter(this);
}

bool OwnTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        m_titleBar->setGeometry(0, 0, m_window->width(), TitleBar::Height);
        // Only a compositor's state makes the window larger.
        if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            && m_window->size() != m_size)
            m_window->resize(m_size);
    }
    return false;
}
