#include "TApplication.h"

#include "TForm.h"
#include "web/WebEngine.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <exception>

TApplication *Application = nullptr;

namespace {

QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// Catches what an event handler throws, so that one failing handler does not
// take the whole program down.
class GuardedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Application)
                Application->ShowException(MessageOf(std::current_exception()));
            return false;
        }
    }
};

// Every size the executable carries under ":/MAINICON".
QIcon MainIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/MAINICON"), QDir::Files);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

// The toolkit keeps references to the arguments for its whole life. The
// program's own command line is never among them.
struct Arguments
{
    explicit Arguments(const QStringList &engineArguments)
    {
        QStringList all = { QStringLiteral("morvellan") };
        if (!engineArguments.isEmpty())
            all << QStringLiteral("--webEngineArgs") << engineArguments;
        for (const QString &argument : all)
            storage.append(argument.toLocal8Bit());
        for (QByteArray &argument : storage)
            pointers.append(argument.data());
        pointers.append(nullptr);
        count = int(storage.size());
    }
    QList<QByteArray> storage;
    QList<char *> pointers;
    int count = 0;
};

// Centres a window, frame included (as far as it is known), on its screen.
// The position asked for is the window's own, not its frame's: window
// managers differ in where they put a frame asked for.
void CentreOnScreen(QWidget *form)
{
    const QMargins margins = form->windowHandle()->frameMargins();
    QRect frame(QPoint(), form->size().grownBy(margins));
    frame.moveCenter(form->screen()->availableGeometry().center());
    form->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), form->size()));
}

// Centres the window again whenever the window manager's frame around it
// becomes known or changes, until the user first handles the window: while
// the window is being taken on, the toolkit may work the frame out from a
// half-done geometry (seen on a busy machine), and the right one follows.
class FrameCentring final : public QObject
{
public:
    explicit FrameCentring(QWidget *form)
        : QObject(form)
        , m_form(form)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move: {
            const QMargins margins = m_form->windowHandle()->frameMargins();
            if (margins != m_centredFor && IsFrame(margins)
                && !(m_form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                m_centredFor = margins;
                CentreOnScreen(m_form);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // From here on where the window stands is the user's business.
            watched->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool IsFrame(const QMargins &margins)
    {
        return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0
            && margins.right() >= 0 && margins.bottom() >= 0;
    }

    QWidget *m_form;
    QMargins m_centredFor;
};

} // namespace

int TApplication::Execute(void (*entryBlock)())
{
    TApplication application;
    Application = &application;
    int exitCode = 0;
    try {
        entryBlock();
    } catch (...) {
        const QString message = MessageOf(std::current_exception());
        if (!qApp)
            application.Initialize();
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("Application Error"), message, QMessageBox::Ok);
        box.exec();
        exitCode = 1;
    }
    Application = nullptr;
    return exitCode;
}

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // Forms (and the web engine inside them) go before the toolkit does.
    m_forms.clear();
}

void TApplication::Initialize()
{
    if (m_app)
        return;
    // Without a session bus the first use of D-Bus would start one, which
    // writes into the user's home folder: the program does without.
    const QString sessionBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(sessionBus))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The web engine's own preparation has to come before the toolkit starts.
    static Arguments arguments(WebEngine::PrepareBeforeApplication());
    m_app = std::make_unique<GuardedApplication>(arguments.count, arguments.pointers.data());
    QApplication::setWindowIcon(MainIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLAN_DESKTOP_ID));
}

void TApplication::Run()
{
    if (m_mainForm) {
        m_mainForm->PrepareToShow();
        if (TForm::WindowSystemPlacesWindows()) {
            m_mainForm->show();
        } else {
            m_mainForm->winId(); // the window exists, to be placed
            CentreOnScreen(m_mainForm);
            m_mainForm->show();
            // The window manager's frame is known once it has taken the
            // window on: centred again, the whole window stands in the middle.
            m_mainForm->windowHandle()->installEventFilter(new FrameCentring(m_mainForm));
        }
    }
    QApplication::exec();
}

QString TApplication::ExeName() const
{
#ifdef Q_OS_LINUX
    // The toolkit falls back to looking the program's name up on PATH, which
    // may find another installed copy. The program's own path or nothing.
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // The executable was replaced while it runs (an upgrade): its folder
    // still holds the pages.
    const QString replaced = QStringLiteral(" (deleted)");
    if (path.endsWith(replaced) && !QFileInfo::exists(path))
        path.chop(replaced.size());
    return path;
#else
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
#endif
}

void TApplication::ShowException(const QString &message) const
{
    QMessageBox box(QMessageBox::Critical, Title, message, QMessageBox::Ok, m_mainForm);
    box.exec();
}

void TApplication::Adopt(TForm *form)
{
    m_forms.emplace_back(form);
    if (!m_mainForm)
        m_mainForm = form;
}

void TApplication::FireOnCreate(TForm *form)
{
    if (form->OnCreate)
        form->OnCreate(form);
}
