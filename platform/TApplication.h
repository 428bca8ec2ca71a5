#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class GuardedApplication;
class TForm;

// The application object: owns the toolkit's application and every form,
// runs the message loop, and is the last resort for exceptions.
class TApplication final
{
    Q_DISABLE_COPY_MOVE(TApplication)

public:
    // Starts the run-time around an entry block. The application object
    // exists while the block runs; an exception that escapes the block is
    // reported in a box captioned "Application Error" and gives exit code 1.
    static int Execute(void (*entryBlock)());

    TApplication();
    ~TApplication();

    // Creates the toolkit's application object. Never passes the command
    // line on: the toolkit would otherwise act on options such as -style.
    void Initialize();

    // Every top-level Qt window owns its taskbar entry, so only true is
    // honoured; the flag is kept so that the start-up order reads as designed.
    bool MainFormOnTaskBar = false;

    // Names the application in its error boxes.
    QString Title;

    // Builds a form and fires its OnCreate with the reference already set, so
    // the handler may reach the form through it. The first form is the main
    // form: closing it ends Run.
    template<class TFormClass>
    void CreateForm(TFormClass *&reference)
    {
        Adopt(NewForm(reference).release());
    }

    // A form built as CreateForm builds one, which the caller keeps: it is
    // not the application's, and closing it ends nothing.
    template<class TFormClass>
    static std::unique_ptr<TFormClass> NewForm(TFormClass *&reference)
    {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        FireOnCreate(form.get());
        return form;
    }

    // Shows the main form centred on the screen and runs the message loop
    // until the main form closes.
    void Run();

    // Full path of the running executable, symbolic links resolved; empty
    // when the system cannot tell it.
    QString ExeName() const;

    TForm *MainForm() const { return m_mainForm; }

    // Reports an exception that reached the message loop; the program goes on.
    void ShowException(const QString &message) const;

private:
    void Adopt(TForm *form);
    static void FireOnCreate(TForm *form);

    std::unique_ptr<GuardedApplication> m_app;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
};

// The one application object, set while TApplication::Execute runs.
extern TApplication *Application;
