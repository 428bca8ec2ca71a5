#include "ProcessEnvironment.h"

#include "Logging.h"

#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <clocale>
#include <langinfo.h>
#endif

namespace {

// The toolkit needs characters in UTF-8. Given a locale of another encoding
// (none at all, say: LANG unset in a bare session or a service) Qt 6.8
// switches to the same locale in UTF-8 itself, or else to C.UTF-8, and says
// so, in this process and in every one of the engine's. The same switch,
// made here for all of them, goes without a word.
void switchToUtf8Characters()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    std::setlocale(LC_ALL, "");
    if (qstricmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    QByteArray language = std::setlocale(LC_CTYPE, nullptr);
    language.truncate(language.indexOf('@') >= 0 ? language.indexOf('@') : language.size());
    language.truncate(language.indexOf('.') >= 0 ? language.indexOf('.') : language.size());
    for (const QByteArray &locale : { language + ".UTF-8", QByteArray("C.UTF-8") }) {
        if (std::setlocale(LC_CTYPE, locale.constData())) {
            // LC_ALL, where it is set, outweighs LC_CTYPE.
            qputenv(qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_CTYPE" : "LC_ALL", locale);
            qCDebug(lcProcess) << "characters in" << locale;
            return;
        }
    }
#endif
}

} // namespace

void prepareProcessEnvironment()
{
    switchToUtf8Characters();
    // Without a session bus the first use of D-Bus would start one, which
    // writes into the user's home folder: the program does without.
    const QString sessionBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(sessionBus)) {
        qCDebug(lcProcess) << "no session bus: D-Bus turned off";
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}
