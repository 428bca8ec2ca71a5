#include "SysUtils.h"

#include <QDir>

QString ExtractFileDir(const QString &fileName)
{
    const qsizetype last = fileName.lastIndexOf(QDir::separator());
    if (last < 0)
        return {};
    // A file in the root: the root itself, so that the folder is never empty.
    return fileName.left(last == 0 ? 1 : last);
}
