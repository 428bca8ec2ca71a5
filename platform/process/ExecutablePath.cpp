#include "ExecutablePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString executablePath()
{
#ifdef Q_OS_LINUX
    // The toolkit falls back to looking the program's name up on PATH, which
    // may find another installed copy. The program's own path or nothing.
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // The executable was replaced while it runs (an upgrade): its folder
    // still holds the pages.
    const QString replaced = QStringLiteral(" (deleted)");
    if (path.endsWith(replaced) && !QFileInfo::exists(path))
        path.chop(replaced.size());
    return path;
#else
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
#endif
}
