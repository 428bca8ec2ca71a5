#pragma once

class QWidget;

// The window system places windows itself (Wayland): a program cannot.
bool windowSystemPlacesWindows();

// Shows a window centred on its screen, frame included as far as it is
// known; centred again whenever the window manager's frame around it becomes
// known or changes, until the user first handles the window.
void showCentred(QWidget *window);

// Shows a window for the first time: centred, where a program may place its
// windows; with a title bar of its own, where the window system places them.
void showAtStart(QWidget *window);
