#include "Placement.h"

#include "ClientSideDecoration.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The position asked for is the window's own, not its frame's: window
// managers differ in where they put a frame asked for. On a screen too
// small for it, the frame's top-left corner (its title bar and close box)
// stays on the work area.
void centreOnScreen(QWidget *window)
{
    const QMargins margins = window->windowHandle()->frameMargins();
    const QRect area = window->screen()->availableGeometry();
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(area.center());
    if (frame.width() > area.width())
        frame.moveLeft(area.left());
    if (frame.height() > area.height())
        frame.moveTop(area.top());
    window->setGeometry(
        QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
}

// While the window is being taken on, the toolkit may work the frame out from
// a half-done geometry (seen on a busy machine), and the right one follows.
class FrameCentring final : public QObject
{
public:
    explicit FrameCentring(QWidget *window)
        : QObject(window)
        , m_window(window)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move: {
            const QMargins margins = m_window->windowHandle()->frameMargins();
            if (margins != m_centredFor && isFrame(margins)
                && !(m_window->windowState() & ClientSideDecoration::TakenOver)) {
                m_centredFor = margins;
                centreOnScreen(m_window);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // From here on where the window stands is the user's business.
            watched->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Half-known frames (negative margins) are not centred on.
    static bool isFrame(const QMargins &margins)
    {
        return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0
            && margins.right() >= 0 && margins.bottom() >= 0;
    }

    QWidget *m_window;
    QMargins m_centredFor;
};

// The window system places windows itself (Wayland): a program cannot.
bool windowSystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// Shows a window centred on its screen, frame included as far as it is
// known; centred again whenever the window manager's frame around it
// becomes known or changes, until the user first handles the window.
void showCentred(QWidget *window)
{
    window->winId(); // the window exists, to be placed
    centreOnScreen(window);
    window->show();
    window->windowHandle()->installEventFilter(new FrameCentring(window));
}

} // namespace

void showAtStart(QWidget *window)
{
    if (windowSystemPlacesWindows()) {
        ClientSideDecoration::attach(window);
        window->show();
    } else {
        showCentred(window);
    }
}
