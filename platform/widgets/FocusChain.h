#pragma once

class QWidget;

// Moves the keyboard focus from a compound control to the next (or previous)
// control of its window that takes Tab, leaving out the control's own parts:
// the order of the control's parts is not the window's (a web view makes its
// drawing surface later than the window's other controls). False when there
// is none.
bool focusNextOutside(QWidget *control, bool next);
