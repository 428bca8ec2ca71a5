#include "ToolkitStart.h"

#include "GuardedApplication.h"
#include "ProcessEnvironment.h"
#include "RuntimeFolder.h"
#include "ToolkitArguments.h"
#include "ToolkitTranslations.h"

#include <QDirIterator>
#include <QIcon>

namespace {

// Every size the executable carries under ":/MAINICON".
QIcon mainIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/MAINICON"), QDir::Files);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

} // namespace

std::unique_ptr<GuardedApplication> startToolkit(const std::function<QStringList()> &prepareEngine)
{
    prepareProcessEnvironment();
    // The toolkit keeps references to its arguments for the rest of the
    // process.
    static ToolkitArguments arguments(prepareEngine());
    std::unique_ptr<GuardedApplication> application;
    {
        const RuntimeFolderStandIn runtimeFolder;
        application = std::make_unique<GuardedApplication>(arguments.count(), arguments.values());
    }
    installToolkitTranslations(application.get());
    QApplication::setWindowIcon(mainIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLAN_DESKTOP_ID));
    return application;
}
