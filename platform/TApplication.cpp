/*
 * Drives the program from start to exit. Execute keeps the TApplication on its own stack and
 * publishes it through the global pointer while the entry block runs; Initialize builds the
 * toolkit, Adopt takes in the forms, and Run loops until the main form closes. Exceptions take two
 * paths: those thrown in event handlers reach ShowException through onException, those that leave
 * the entry block end in Execute's catch.
 */
#include "TApplication.h"

#include "TForm.h"
#include "process/ExecutablePath.h"
#include "process/GuardedApplication.h"
#include "process/ToolkitStart.h"
#include "web/EngineSettings.h"
#include "web/PageViewLoader.h"
#include "widgets/Accessibility.h"
#include "window/Placement.h"

#include <QMessageBox>

TApplication *Application = nullptr;

int TApplication::Execute(void (*entryBlock)())
{
    TApplication application;
    Application = &application;
    int exitCode = 0;
    try {
        entryBlock();
    } catch (...) {
        const QString message = GuardedApplication::messageOf(std::current_exception());
        // The exception may have come before the entry block called Initialize; a message box
        // needs the toolkit's application, so it is created now.
        if (!qApp)
            application.Initialize();
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("Application Error"), message, QMessageBox::Ok);
        box.exec();
        exitCode = 1;
    }
    // Cleared before the local object is destroyed, so code run by the forms' destructors already
    // finds a null Application.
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
    findEngineBeside(executablePath());
    m_app = startToolkit(prepareEngineBeforeApplication);
    m_app->onException = [this](const QString &message) { ShowException(message); };
    describeControls();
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
    // Ownership passes to the vector here; m_mainForm only points into it.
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
