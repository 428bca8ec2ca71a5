#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellOpenUrl(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}
