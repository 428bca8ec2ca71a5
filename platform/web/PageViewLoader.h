#pragma once

#include "PageView.h"

// Where the engine's library is: in the folder engine/ beside the program,
// whose full path is given; never looked for elsewhere.
void findEngineBeside(const QString &programPath);

// A program that links the engine's library itself (a test) names its
// factory instead.
void useLinkedEngine(PageViewFactory factory);

// A page view inside parent, made by the engine's library, which is loaded
// on first use. Where the library cannot be loaded (missing, damaged, not
// the program's), a warning says why, every time, and the view returned
// says in place of the pages that they cannot be shown.
PageView *createPageView(QWidget *parent, PageView::Hooks hooks);
