#include "ProcessEnvironment.h"

#include "Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <clocale>
#include <fcntl.h>
#include <langinfo.h>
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
    // The watch first, the folder after: killed in between, the program
    // leaves nothing.
    startWatch();
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        m_folder.reset();
        endWatch();
        return;
    }
    watchOver(QFile::encodeName(m_folder->path()));
    qCDebug(lcProcess) << "no runtime folder of the user's: standing in with" << m_folder->path();
    // A Wayland display in the folder named (another user's, under sudo)
    // is still reached, by its full path.
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (!m_original.isEmpty() && !display.isEmpty() && !display.startsWith('/')) {
        m_display = display;
        qputenv("WAYLAND_DISPLAY", m_original + '/' + display);
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder->path()));
}

void RuntimeFolderStandIn::startWatch()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A helper that reads the folder's path, then reads on until the
    // program's end of the socket closes, which the system does when the
    // program ends, and removes the folder if it is still there. Shell
    // built-ins and the system's own PATH: the user's PATH may name nothing
    // of use. A socket rather than a pipe: should the helper be gone, the
    // program is told so instead of being ended by SIGPIPE.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const char *const arguments[] = { "/bin/sh", "-c",
        "IFS= read -r folder || exit 0; while read -r _; do :; done; "
        "command -p rmdir -- \"$folder\" 2>/dev/null",
        "sh", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    pid_t watcher = -1;
    if (::posix_spawn(&watcher, arguments[0], &actions, nullptr, const_cast<char *const *>(arguments),
            environ)
        == 0) {
        m_watcher = watcher;
        m_watcherInput = fds[1];
    } else {
        ::close(fds[1]);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
#endif
}

void RuntimeFolderStandIn::watchOver(const QByteArray &folder)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A name the helper would read only in part is not handed to it.
    if (m_watcherInput < 0 || folder.contains('\n'))
        return;
    const QByteArray line = folder + '\n';
    if (::send(m_watcherInput, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size())
        endWatch();
#else
    Q_UNUSED(folder);
#endif
}

void RuntimeFolderStandIn::endWatch()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (m_watcherInput < 0)
        return;
    ::close(m_watcherInput);
    m_watcherInput = -1;
    ::waitpid(pid_t(m_watcher), nullptr, 0);
#endif
}

RuntimeFolderStandIn::~RuntimeFolderStandIn()
{
    if (!m_folder)
        return;
    m_folder.reset();
    endWatch();
    if (m_wasSet)
        qputenv("XDG_RUNTIME_DIR", m_original);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    if (!m_display.isEmpty())
        qputenv("WAYLAND_DISPLAY", m_display);
}
