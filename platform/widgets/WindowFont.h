#pragma once

class QFont;
class QString;
class QWidget;

// The window's font: the face the layout names, where it is installed, then
// CJK faces that Linux systems carry, so that every title renders; last the
// GB18030 face (see the top CMakeLists.txt), for what only it draws.
QFont windowFont(const QString &layoutFace, int pixelSize);

// Under a style sheet the toolkit does not pass a parent's font on to its
// controls (its documented rule for style sheets; Qt 6.4, 6.8 and 6.11
// alike): only those made inside the parent early take it. A page control's pages, which
// a layout makes apart and hands over later, and a tab bar put in place of
// its own keep the application's font. Gives the control and all it holds
// its parent's font.
void takeParentFont(QWidget *control);

// Keeps the application's font for the control whatever font its window
// uses: every attribute of it marked as the control's own, so that none
// of the window's seeps in.
void keepApplicationFont(QWidget *control);
