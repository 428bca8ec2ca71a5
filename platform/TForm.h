#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QObject;

// Base of the program's windows: carries the OnCreate event, ends the
// message loop when the main form closes, and keeps the size the layout
// gives it (the window cannot be resized by the user).
//
// Where the toolkit would draw the title bar itself (Wayland without server
// decorations), the form draws its own, above its controls, with minimise
// and close only. Whatever state a window manager puts the window in
// (maximised, full screen), the controls keep their places from the
// top-left corner; when the state ends, the form returns to its size.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnCreate;

    void Close() { close(); }

    // Readies the form for the window system it is about to be shown on;
    // the application object calls it before the form is first shown.
    void PrepareToShow();

    // The window system places the window itself; a program cannot.
    static bool WindowSystemPlacesWindows();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_titleBar = nullptr;
    QSize m_size;
};
