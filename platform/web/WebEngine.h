#pragma once

#include <QStringList>

class LocalFileScheme;
class QWebEngineProfile;

// What the web engine needs from the program as a whole.
namespace WebEngine {

// Prepares the engine; must run before the toolkit's application object
// exists. Returns the arguments the engine is to be started with.
QStringList prepareBeforeApplication();

// The profile every page view uses: nothing of it is kept on disk.
QWebEngineProfile *profile();

// The profile's handler of local pages.
LocalFileScheme *pageScheme();

} // namespace WebEngine
