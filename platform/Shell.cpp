#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The environment the user started the program with, taken before anything
// of the program's own (the web engine's settings, say) is added to it.
class UserEnvironment
{
public:
    UserEnvironment()
    {
        for (char **variable = environ; variable && *variable; ++variable)
            m_strings.emplace_back(*variable);
        for (std::string &variable : m_strings)
            m_pointers.push_back(variable.data());
        m_pointers.push_back(nullptr);
    }

    char **Pointers() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char *> m_pointers;
};

UserEnvironment g_userEnvironment;

} // namespace
#endif

void ShellOpenUrl(const QString &address)
{
#ifdef Q_OS_UNIX
    // The browser starts with the user's own environment: a browser that is
    // a Qt program must not get this program's engine settings.
    char **own = environ;
    environ = g_userEnvironment.Pointers();
    QDesktopServices::openUrl(QUrl(address));
    environ = own;
#else
    QDesktopServices::openUrl(QUrl(address));
#endif
}
