#pragma once

#include <QStringList>

class LocalFileScheme;
class QWebEngineProfile;

// What the web engine needs from the program as a whole.
namespace WebEngine {

// The profile every page view uses: nothing of it is kept on disk.
QWebEngineProfile *profile();

// The profile's handler of local pages.
LocalFileScheme *pageScheme();

} // namespace WebEngine
