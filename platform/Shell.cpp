/*
 * Turns the address text into a QUrl and leaves the rest to openInBrowser.
 */
#include "Shell.h"

#include "process/BrowserHandOver.h"

#include <QUrl>

void ShellOpenUrl(const QString &address)
{
    openInBrowser(QUrl(address));
}
