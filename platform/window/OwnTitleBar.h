#pragma once

#include <QObject>
#include <QSize>

class TitleBar;
class QWidget;

// Where the toolkit would draw the title bar itself (Wayland without server
// decorations) and always offers to maximise there, a fixed-size window gets
// a title bar of its own above its controls, with minimise and close only.
// Whatever state the compositor puts the window in (maximised, full
// screen), the controls keep their places from the top-left corner; when the
// state ends, the window returns to its size.
class OwnTitleBar final : public QObject
{
    Q_OBJECT

public:
    // Gives the window its own title bar; call before it is first shown.
    static void attach(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OwnTitleBar(QWidget *window);

    QWidget *m_window;
    TitleBar *m_titleBar;
    QSize m_size;
};
