#pragma once

#include "Unit1.h"

#include <memory>

// A main window made the way the application object makes one: the global
// reference set before OnCreate runs.
inline std::unique_ptr<TForm1> MakeForm1()
{
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->OnCreate(form.get());
    return form;
}
