#pragma once

#include <QString>

class QListWidget;

// A text as a screen reader is to say it. Characters that GB18030 placed
// among the private-use code points, where fonts made for that standard
// draw them but speech knows nothing, become the standard characters
// Unicode has for them since; the screen keeps showing the text as it is.
QString spokenText(const QString &text);

// Each item the list is given is read out as spokenText() has it.
void speakItemsAsMeant(QListWidget *list);
