#include "SysUtils.h"

#include <QDir>

QString ExtractFileDir(const QString &fileName)
{
    const qsizetype last = fileName.lastIndexOf(QDir::separator());
    return last < 0 ? QString() : fileName.left(last);
}
