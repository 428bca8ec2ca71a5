#pragma once

#include <QLoggingCategory>

// The web view and the engine behind it, on both sides: the loader of the
// engine's library and the library itself. Warnings (the library cannot be
// loaded, a page process ended or given up) show; the rest (refused reads,
// the engine's start) only when asked for with
// QT_LOGGING_RULES="morvellan.web.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
