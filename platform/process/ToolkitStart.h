#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class GuardedApplication;

// Starts the toolkit for this process, in this order: the process's
// environment settled (see ProcessEnvironment.h), then the web engine's
// preparation, which must come before the toolkit and returns the arguments
// the engine is to be started with, then the toolkit's application object
// (with a stand-in runtime folder where the user has none), its
// translations, the program's icon and desktop entry. The program's own
// command line is never passed on.
std::unique_ptr<GuardedApplication> startToolkit(const std::function<QStringList()> &prepareEngine);
