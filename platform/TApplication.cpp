#include "TApplication.h"

#include "TForm.h"
#include "process/ExecutablePath.h"
#include "process/GuardedApplication.h"
#include "process/ProcessEnvironment.h"
#include "process/ToolkitArguments.h"
#include "process/ToolkitTranslations.h"
#include "web/EngineSettings.h"
#include "widgets/Accessibility.h"
#include "web/PageViewLoader.h"
#include "window/Placement.h"

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>

TApplication *Application = nullptr;

namespace {

// Every size the executable carries under ":/MAINICON".
QIcon MainIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/MAINICON"), QDir::Files);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

} // namespace

int TApplication::Execute(void (*entryBlock)())
{
    TApplication application;
    Application = &application;
    int exitCode = 0;
    try {
        entryBlock();
    } catch (...) {
        const QString message = GuardedApplication::messageOf(std::current_exception());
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
    prepareProcessEnvironment();
    // The web engine's own preparation has to come before the toolkit starts.
    static ToolkitArguments arguments(prepareEngineBeforeApplication());
    findEngineBeside(executablePath());
    GuardedApplication *app = nullptr;
    {
        const RuntimeFolderStandIn runtimeFolder;
        app = new GuardedApplication(arguments.count(), arguments.values());
    }
    app->onException = [this](const QString &message) { ShowException(message); };
    m_app.reset(app);
    installToolkitTranslations(app);
    describeShownWindowsOnly();
    QApplication::setWindowIcon(MainIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLAN_DESKTOP_ID));
}

void TApplication::Run()
{
    if (m_mainForm)
        showAtStart(m_mainForm);
    QApplication::exec();
}

QString TApplication::ExeName() const
{
    return executablePath();
}

void TApplication::ShowException(const QString &message) const
{
    QMessageBox box(QMessageBox::Critical, Title, message, QMessageBox::Ok, m_mainForm);
    box.exec();
}

void TApplication::Adopt(TForm *form)
{
    m_forms.emplace_back(form);
    if (m_mainForm)
        return;
    m_mainForm = form;
    // Another top-level window (an error box, say) must not keep the program
    // running once the main form is gone.
    QObject::connect(form, &TForm::closed, form, [] { QCoreApplication::quit(); });
}

void TApplication::FireOnCreate(TForm *form)
{
    if (form->OnCreate)
        form->OnCreate(form);
}
