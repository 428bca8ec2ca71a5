#include "ProcessEnvironment.h"

#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <clocale>
#include <langinfo.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The toolkit needs characters in UTF-8. Given a locale of another encoding
// (none at all, say: LANG unset in a bare session or a service) Qt 6.8
// switches to the same locale in UTF-8 itself, or else to C.UTF-8, and says
// so, in this process and in every one of the engine's. The same switch,
// made here for all of them, goes without a word.
void SwitchToUtf8Characters()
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
    SwitchToUtf8Characters();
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
    m_folder = folderFromHelper();
    if (m_folder.isEmpty()) {
        // No helper: a folder all the same, which a kill would leave.
        QTemporaryDir folder;
        if (!folder.isValid())
            return;
        folder.setAutoRemove(false);
        m_folder = folder.path();
    }
    qCDebug(lcProcess) << "no runtime folder of the user's: standing in with" << m_folder;
    // A Wayland display in the folder named (another user's, under sudo)
    // is still reached, by its full path.
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (!m_original.isEmpty() && !display.isEmpty() && !display.startsWith('/')) {
        m_display = display;
        qputenv("WAYLAND_DISPLAY", m_original + '/' + display);
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder));
}

QString RuntimeFolderStandIn::folderFromHelper()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The helper makes the folder and says its path, then reads until the
    // program's end of the socket closes, which the system does when the
    // program ends, and removes the folder if it is still there: killed at
    // any moment, the program leaves nothing. The helper outlives what ends
    // the program with it (a closed terminal, Ctrl+C, its path said to a
    // program already gone). Shell built-ins and the system's own PATH: the
    // user's PATH may name nothing of use. A socket rather than a pipe:
    // should the helper be gone, the program is not ended by SIGPIPE.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return {};
    const QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/morvellan-runtime-XXXXXX"));
    const char *const arguments[] = { "/bin/sh", "-c",
        "trap '' HUP INT QUIT PIPE TERM; "
        "folder=$(command -p mktemp -d -- \"$1\") || exit 0; printf '%s\\n' \"$folder\" 2>/dev/null; "
        "while read -r _; do :; done; command -p rmdir -- \"$folder\" 2>/dev/null",
        "sh", pattern.constData(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDOUT_FILENO);
    pid_t helper = -1;
    const bool started = ::posix_spawn(&helper, arguments[0], &actions, nullptr,
                             const_cast<char *const *>(arguments), environ)
        == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (!started) {
        ::close(fds[1]);
        return {};
    }
    m_helper = helper;
    m_helperSocket = fds[1];
    // Its one line; a helper that says nothing in time is let go.
    QByteArray line;
    char c = 0;
    pollfd ready = { m_helperSocket, POLLIN, 0 };
    while (line.size() < 4096 && ::poll(&ready, 1, 2000) == 1 && ::read(m_helperSocket, &c, 1) == 1 && c != '\n')
        line.append(c);
    const QString folder = QFile::decodeName(line);
    if (c != '\n' || !line.startsWith('/') || !IsUsersRuntimeFolder(line)) {
        endHelper();
        return {};
    }
    return folder;
#else
    return {};
#endif
}

void RuntimeFolderStandIn::endHelper()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (m_helperSocket < 0)
        return;
    ::close(m_helperSocket);
    m_helperSocket = -1;
    ::waitpid(pid_t(m_helper), nullptr, 0);
#endif
}

RuntimeFolderStandIn::~RuntimeFolderStandIn()
{
    if (m_folder.isEmpty())
        return;
    QDir(m_folder).removeRecursively();
    endHelper();
    if (m_wasSet)
        qputenv("XDG_RUNTIME_DIR", m_original);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    if (!m_display.isEmpty())
        qputenv("WAYLAND_DISPLAY", m_display);
}
