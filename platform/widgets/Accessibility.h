#pragma once

// What a screen reader is told of the controls, where the toolkit's own
// account does not serve:
// - a page control's stack of pages is layout, passed over, not a "layered
//   pane" named before every control of a page;
// - a tab bar drawn as buttons holds its tabs and nothing else (the
//   toolkit's account adds two scroll buttons that never show);
// - a window of the class named holds the controls that can be shown, not
//   those the program keeps hidden for good.
// - the application holds the windows that can show, not the off-screen
//   windows a toolkit or the web engine draws through;
// - a control of the class named that hands the keyboard focus on to a part
//   of its own says it has the focus only when it has it itself.
// Each is installed once, however often asked.
void describePageControls();
void describeShownControlsOnly(const char *windowClass);
void describeShownWindowsOnly();
void describeFocusAsItsOwn(const char *controlClass);
