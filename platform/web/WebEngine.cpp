#include "WebEngine.h"

#include "LocalFileScheme.h"
#include "RequestFilter.h"

#include <QDir>
#include <QWebEngineProfile>

namespace WebEngine {

namespace {

LocalFileScheme *g_pageScheme = nullptr;

} // namespace

QWebEngineProfile *profile()
{
    // The off-the-record default profile keeps cache, cookies and history in
    // memory.
    QWebEngineProfile *shared = QWebEngineProfile::defaultProfile();
    if (!g_pageScheme) {
        // Even so the engine may make a folder under the profile's storage
        // path when a page opens a database: under this one no folder can be
        // made, by anyone.
#ifdef Q_OS_UNIX
        shared->setPersistentStoragePath(QStringLiteral("/dev/null"));
#else
        shared->setPersistentStoragePath(QDir::rootPath());
#endif
        g_pageScheme = new LocalFileScheme(shared);
        shared->installUrlSchemeHandler(LocalFileScheme::schemeName, g_pageScheme);
        shared->setUrlRequestInterceptor(new RequestFilter(g_pageScheme, shared));
        QObject::connect(g_pageScheme, &QObject::destroyed, shared, [] { g_pageScheme = nullptr; });
    }
    return shared;
}

LocalFileScheme *pageScheme()
{
    profile();
    return g_pageScheme;
}

} // namespace WebEngine
