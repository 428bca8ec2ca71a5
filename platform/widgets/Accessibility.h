#pragma once

class QMetaObject;

// What a screen reader is told of the controls, where the toolkit's own
// account does not serve, through one factory of the toolkit's, installed
// once however often asked:
// - the application holds the windows that can show, not the off-screen
//   windows a toolkit or the web engine draws through;
// - a page control's stack of pages is layout, passed over, not a "layered
//   pane" named before every control of a page;
// - a tab bar drawn as buttons holds its tabs and nothing else (the
//   toolkit's account adds two scroll buttons that never show).
void describeControls();

// A window of this class (or of a class made from it) holds the controls
// that can be shown, not those the program keeps hidden for good.
void describeShownControlsOnly(const QMetaObject &windowType);

// A control of this class (or of a class made from it) that hands the
// keyboard focus on to another says it has the focus only when it has it
// itself; where the other is a part of its own, a screen reader meets that
// part alone.
void describeFocusHandedOn(const QMetaObject &controlType);
