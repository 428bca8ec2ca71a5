#include "EmbeddedBrowser.h"
#include "Logging.h"

#include <QLibrary>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

EmbeddedBrowser *Load(const QString &programFolder)
{
#ifdef Q_OS_UNIX
    // Linked in already (the tests are): that one.
    if (auto entry = reinterpret_cast<EmbeddedBrowserEntry>(
            dlsym(RTLD_DEFAULT, MORVELLAN_EMBEDDED_BROWSER_ENTRY)))
        return entry();
#endif
    // In engine/ beside the program, never looked for elsewhere: with its
    // own folder unknown the program shows no pages.
    if (programFolder.isEmpty()) {
        qCInfo(lcWeb) << "no web engine library: the program's own folder is unknown";
        return nullptr;
    }
    QLibrary library(programFolder + QStringLiteral("/engine/morvellan_engine"));
    auto entry
        = reinterpret_cast<EmbeddedBrowserEntry>(library.resolve(MORVELLAN_EMBEDDED_BROWSER_ENTRY));
    if (!entry) {
        qCInfo(lcWeb) << "no web engine library:" << library.errorString();
        return nullptr;
    }
    return entry();
}

} // namespace

EmbeddedBrowser *embeddedBrowser(const QString &programFolder)
{
    static EmbeddedBrowser *const browser = Load(programFolder);
    return browser;
}
