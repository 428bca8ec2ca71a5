#pragma once

#include <QObject>
#include <QSize>
#include <QtGlobal>

class TitleBar;
class QWidget;

// Where the toolkit would draw the title bar itself (Wayland without server
// decorations) and always offers to maximise there, a fixed-size window gets
// a title bar of its own above its controls, with minimise and close only.
//
// Its size is announced as fixed (equal smallest and largest size), which
// is what tiling compositors read to float a window rather than tile it.
// Whatever state a compositor puts the window in all the same (maximised,
// full screen), it takes the size the compositor gives, with the controls
// in their places from the top-left corner, and a way back in its title
// bar; when the state ends, the window returns to its fixed size.
class ClientSideDecoration final : public QObject
{
    Q_OBJECT

public:
    // The states in which the window takes the size the window system gives.
    static constexpr Qt::WindowStates TakenOver = Qt::WindowMaximized | Qt::WindowFullScreen;

    // Gives the window its own title bar; call before it is first shown.
    static void attach(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClientSideDecoration(QWidget *window);

    void followState();
    void restore();

    QWidget *m_window;
    TitleBar *m_titleBar;
    QSize m_size;
    Qt::WindowStates m_state;
    bool m_askingAgain = false;
};
