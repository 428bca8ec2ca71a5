#pragma once

#include "PageView.h"

// Where the engine's library is: in the folder engine/ beside the program,
// whose full path is given; never looked for elsewhere.
void findEngineBeside(const QString &programPath);

// A program that links the engine's library itself (a test) names its
// factory instead.
void useLinkedEngine(PageViewFactory factory);

// Loads the engine's library now, unless it is loaded already: the first
// half of what createPageView() does, for a turn of the event loop of its
// own, so that the window never waits for both halves at once.
void loadEngine();

// A page view inside parent, made by the engine's library, which is loaded
// on first use. Where the library cannot be loaded (missing, damaged, not
// the program's), a warning says why, every time, and the view returned
// says in place of the pages that they cannot be shown.
PageView *createPageView(QWidget *parent, PageView::Hooks hooks);
