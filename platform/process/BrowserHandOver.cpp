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

bool OpenedByPortal()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// What the toolkit itself would start, looked for on the user's own PATH:
// the desktop's opener, else the browser the user names.
QString Opener(const QProcessEnvironment &environment)
{
    const QStringList path = environment.value(QStringLiteral("PATH"))
                                 .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &name :
        { QStringLiteral("xdg-open"), environment.value(QStringLiteral("DEFAULT_BROWSER")),
            environment.value(QStringLiteral("BROWSER")) }) {
        if (name.isEmpty())
            continue;
        const QString found = QFileInfo(name).isAbsolute()
            ? (QFileInfo(name).isExecutable() ? name : QString())
            : QStandardPaths::findExecutable(name, path);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

const QStringList BrowserHandOver::s_schemes = { QStringLiteral("http"), QStringLiteral("https") };

void BrowserHandOver::install(QObject *owner)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (OpenedByPortal())
        return;
    auto *handOver = new BrowserHandOver(owner);
    for (const QString &scheme : s_schemes)
        QDesktopServices::setUrlHandler(scheme, handOver, "open");
#else
    Q_UNUSED(owner);
#endif
}

BrowserHandOver::~BrowserHandOver()
{
    for (const QString &scheme : s_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void BrowserHandOver::open(const QUrl &url) const
{
    const QProcessEnvironment environment = userEnvironment();
    const QString opener = Opener(environment);
    if (opener.isEmpty()) {
        qCInfo(lcProcess) << "no browser to open" << url;
        return;
    }
    QProcess process;
    process.setProgram(opener);
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setProcessEnvironment(environment);
    qCDebug(lcProcess) << "opening" << url << "with" << opener;
    process.startDetached();
}
