#include "ProcessEnvironment.h"

#include "Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What the toolkit takes as the user's runtime folder without touching it:
// a folder (not a link to one) of the user's, open to no one else.
bool IsUsersRuntimeFolder(const QByteArray &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    struct stat status = {};
    return !path.isEmpty() && ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace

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

RuntimeFolderStandIn::RuntimeFolderStandIn()
    : m_original(qgetenv("XDG_RUNTIME_DIR"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    if (IsUsersRuntimeFolder(m_original))
        return;
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        m_folder.reset();
        return;
    }
    qCDebug(lcProcess) << "no runtime folder of the user's: standing in with" << m_folder->path();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder->path()));
}

RuntimeFolderStandIn::~RuntimeFolderStandIn()
{
    if (!m_folder)
        return;
    if (m_wasSet)
        qputenv("XDG_RUNTIME_DIR", m_original);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
