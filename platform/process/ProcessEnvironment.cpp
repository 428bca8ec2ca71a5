#include "ProcessEnvironment.h"

#include "Logging.h"

#include <QFileInfo>
#include <QString>

void prepareProcessEnvironment()
{
    // Without a session bus the first use of D-Bus would start one, which
    // writes into the user's home folder: the program does without.
    const QString sessionBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(sessionBus)) {
        qCDebug(lcProcess) << "no session bus: D-Bus turned off";
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}
