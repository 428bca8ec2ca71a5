#pragma once

#include <QProcessEnvironment>

// The environment the user started the program with, as it was before the
// program set anything of its own (the web engine's settings, say).
QProcessEnvironment userEnvironment();
