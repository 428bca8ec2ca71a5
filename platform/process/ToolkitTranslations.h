#pragma once

class QCoreApplication;

// The toolkit's and the web engine's own words (a page's context menu, a
// message box's buttons) in the user's language, from the system's
// translations; where there are none for it, they stay in English.
void installToolkitTranslations(QCoreApplication *application);
