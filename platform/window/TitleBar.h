#pragma once

#include <QStyle>
#include <QWidget>

class QLabel;
class QToolButton;

// A title bar of the program's own, for where the window system leaves it to
// the program: the icon, the caption, minimise and close; dragging it moves
// the window. Nothing maximises; a window that the window system has
// maximised or put in full screen gets a restore button as well, and a
// double click on the bar restores it too.
class TitleBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 30;

    explicit TitleBar(QWidget *window);

    void setRestorable(bool restorable);

signals:
    // The restore button or a double click on the bar.
    void restoreAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(QStyle::StandardPixmap icon, const QString &name);

    QWidget *m_window;
    QLabel *m_caption;
    QToolButton *m_restore;
};
