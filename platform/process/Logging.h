#pragma once

#include <QLoggingCategory>

// What the program does to its own process. Warnings (no browser could be
// started) show; the rest only when asked for with
// QT_LOGGING_RULES="morvellan.process.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcProcess)
