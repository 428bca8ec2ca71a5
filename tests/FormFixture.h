#pragma once

#include "TApplication.h"
#include "Unit1.h"

#include <memory>

// A main window built as the application object builds one, the global
// reference set before OnCreate runs, kept by the test.
inline std::unique_ptr<TForm1> MakeForm1()
{
    return TApplication::NewForm(Form1);
}
