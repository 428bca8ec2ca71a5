#pragma once

#include <QLoggingCategory>

// What the program does to its own process: off unless asked for with
// QT_LOGGING_RULES="morvellan.process.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcProcess)
