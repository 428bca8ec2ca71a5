#pragma once

class QWidget;

// Shows a window for the first time: centred, where a program may place its
// windows; with a title bar of its own, where the window system places them.
void showAtStart(QWidget *window);
