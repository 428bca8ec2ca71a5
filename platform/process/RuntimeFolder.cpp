#include "RuntimeFolder.h"

#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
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
bool isUsersRuntimeFolder(const QByteArray &path)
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

RuntimeFolderStandIn::RuntimeFolderStandIn()
    : m_original(qgetenv("XDG_RUNTIME_DIR"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    if (isUsersRuntimeFolder(m_original))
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

QString RuntimeFolderStandIn::folderFromHelper()
{
    if (!startHelper())
        return {};
    const QByteArray line = helpersLine();
    if (!line.startsWith('/') || !isUsersRuntimeFolder(line)) {
        endHelper();
        return {};
    }
    return QFile::decodeName(line);
}

bool RuntimeFolderStandIn::startHelper()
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
        return false;
    const QByteArray pattern
        = QFile::encodeName(QDir::tempPath() + QStringLiteral("/morvellan-runtime-XXXXXX"));
    const char *const arguments[] = { "/bin/sh", "-c",
        "trap '' HUP INT QUIT PIPE TERM; "
        "folder=$(command -p mktemp -d -- \"$1\") || exit 0; printf '%s\\n' \"$folder\" "
        "2>/dev/null; "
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
        return false;
    }
    m_helper = helper;
    m_helperSocket = fds[1];
    return true;
#else
    return false;
#endif
}

// The helper's one line, without its end; empty where the helper says
// nothing whole in time (it is then let go) or more than a path's length.
QByteArray RuntimeFolderStandIn::helpersLine() const
{
    QByteArray line;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    constexpr int kMaxLength = 4096;
    constexpr int kWaitMs = 2000;
    pollfd ready = { m_helperSocket, POLLIN, 0 };
    while (line.size() < kMaxLength && ::poll(&ready, 1, kWaitMs) == 1) {
        char c = 0;
        if (::read(m_helperSocket, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line.append(c);
    }
#endif
    return {};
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
