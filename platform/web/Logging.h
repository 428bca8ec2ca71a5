#pragma once

#include <QLoggingCategory>

// The web engine's side of the view. Warnings (a page process ended or
// given up) show; the rest (refused reads, choices) only when asked for
// with QT_LOGGING_RULES="morvellan.web.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
