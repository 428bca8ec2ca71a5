#include "ClientSideDecoration.h"

#include "Logging.h"
#include "TitleBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

void ClientSideDecoration::attach(QWidget *window)
{
    if (!window->findChild<ClientSideDecoration *>(QString(), Qt::FindDirectChildrenOnly))
        new ClientSideDecoration(window);
}

ClientSideDecoration::ClientSideDecoration(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_size(window->size() + QSize(0, TitleBar::Height))
    , m_state(window->windowState())
{
    // (Any title bar button asks the toolkit for its title bar.)
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        control->move(control->pos() + QPoint(0, TitleBar::Height));
    m_titleBar = new TitleBar(window);
    connect(m_titleBar, &TitleBar::restoreAsked, this, &ClientSideDecoration::restore);
    window->setFixedSize(m_size);
    m_titleBar->setGeometry(0, 0, m_size.width(), TitleBar::Height);
    window->installEventFilter(this);
}

bool ClientSideDecoration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates was = m_state;
        m_state = m_window->windowState();
        qCDebug(lcWindow) << "state:" << was << "->" << m_state;
        // The toolkit (Qt 6.4 and 6.8 on Wayland, where no compositor tells a
        // window it is minimised) takes the minimised state back at once,
        // without saying it was minimised: the controls it hid then stay
        // hidden, the page among them, and draw no more. Said here.
        if ((was & Qt::WindowMinimized) && !(m_state & Qt::WindowMinimized)
            && !(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized))
            QCoreApplication::postEvent(m_window, new QWindowStateChangeEvent(Qt::WindowMinimized));
        followState();
    } else if (event->type() == QEvent::Resize) {
        m_titleBar->setGeometry(0, 0, m_window->width(), TitleBar::Height);
    }
    return false;
}

void ClientSideDecoration::followState()
{
    const Qt::WindowStates state = m_window->windowState();
    m_titleBar->setRestorable(state & TakenOver);
    if (state & TakenOver) {
        if (m_window->maximumSize() == m_size) {
            // The toolkit held the window to its fixed size where the
            // compositor gave another, which a strict compositor (weston)
            // takes for an error once the window draws, and the size given
            // is lost to the program. Before it draws, the largest size
            // left open: full screen is the screen's size; a maximised
            // window's is the compositor's own (the screen less its
            // panels), so the state is asked for again on a new surface,
            // whose size the compositor then gives afresh.
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (state & Qt::WindowFullScreen) {
                qCDebug(lcWindow) << "full screen at its fixed size:" << m_window->screen()->size();
                // (Through the window: a widget resized forgets the state.)
                m_window->windowHandle()->resize(m_window->screen()->size());
            } else {
                qCDebug(lcWindow) << "maximised at its fixed size: asking again";
                m_askingAgain = true;
                m_window->hide();
                m_window->setWindowState(state);
                m_window->show();
            }
        } else {
            qCDebug(lcWindow) << "taken over:" << m_window->size();
            m_askingAgain = false;
        }
    } else if (!(state & Qt::WindowMinimized) && !m_askingAgain) {
        // (Not the surface given up while asking again.)
        m_window->setFixedSize(m_size);
    }
}

void ClientSideDecoration::restore()
{
    if (!(m_window->windowState() & TakenOver))
        return;
    // The state given up on the surface it was given on, the surface stays
    // at that size until the compositor answers, and Qt 6.11 keeps the size
    // for the window's own (weston 16 then leaves it so): the fixed size on
    // a new surface instead, as for the state.
    qCDebug(lcWindow) << "restored: its fixed size on a new surface";
    m_askingAgain = true;
    m_window->hide();
    m_window->setWindowState(Qt::WindowNoState);
    m_window->setFixedSize(m_size);
    m_window->show();
    m_askingAgain = false;
}
