#pragma once

#include <QStringList>

// What the web engine needs of the program as a whole before the toolkit's
// application object exists (the engine itself is loaded later). Returns
// the arguments the engine is to be started with.
QStringList prepareEngineBeforeApplication();
