#include "Project1.h"

#include "TApplication.h"
#include "TStyleManager.h"
#include "Unit1.h"

// The command line is never read.
void Project1()
{
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    // Before the window, so that it is built in this look from its first paint.
    TStyleManager::TrySetStyle(QStringLiteral("Silver"), true);
    // Before the window: error boxes name the program from here on.
    Application->Title = QStringLiteral("Morvellan");
    Application->CreateForm(Form1);
    Application->Run();
}
