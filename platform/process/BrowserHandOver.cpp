/*
 * Opens an address in the user's browser by one of two routes. Where handedToTheSystem says so,
 * openInBrowser leaves it to QDesktopServices; elsewhere it takes the environment from
 * userEnvironment, lets findOpener pick a program by it and starts that program detached with the
 * same environment. A failed start on either route ends in a logged warning, since the caller gets
 * no result.
 */
#include "BrowserHandOver.h"

#include "Logging.h"
#include "UserEnvironment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

bool handedToTheSystem()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Flatpak places this file in its sandboxes, and Snap sets SNAP for the programs it runs.
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
#else
    // The system's own way (the shell on Windows) is the toolkit's.
    return true;
#endif
}

// What the toolkit itself would start, looked for on the user's own PATH:
// the desktop's opener, else the browser the user names.
QString findOpener(const QProcessEnvironment &environment)
{
    const QStringList path = environment.value(QStringLiteral("PATH"))
                                 .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &name :
        { QStringLiteral("xdg-open"), environment.value(QStringLiteral("DEFAULT_BROWSER")),
            environment.value(QStringLiteral("BROWSER")) }) {
        if (name.isEmpty())
            continue;
        // An absolute name is tested as it stands, any other is searched for along path:
        // /opt/b/run must itself be executable, while plain run is looked up in each PATH folder.
        const QString found = QFileInfo(name).isAbsolute()
            ? (QFileInfo(name).isExecutable() ? name : QString())
            : QStandardPaths::findExecutable(name, path);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

void openInBrowser(const QUrl &url)
{
    if (handedToTheSystem()) {
        if (!QDesktopServices::openUrl(url))
            qCWarning(lcProcess) << "No browser could be started for" << url;
        return;
    }
    const QProcessEnvironment environment = userEnvironment();
    const QString opener = findOpener(environment);
    if (opener.isEmpty()) {
        qCWarning(lcProcess).noquote()
            << "No browser to open" << url.toString(QUrl::FullyEncoded)
            << "in: neither xdg-open nor the browser named by DEFAULT_BROWSER or BROWSER is on PATH";
        return;
    }
    QProcess process;
    process.setProgram(opener);
    // The address travels as a single argument with no shell in between, so characters such as &
    // need no quoting.
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setProcessEnvironment(environment);
    qCDebug(lcProcess) << "opening" << url << "with" << opener;
    if (!process.startDetached())
        qCWarning(lcProcess).noquote() << "The browser" << opener << "could not be started:"
                                       << process.errorString();
}
