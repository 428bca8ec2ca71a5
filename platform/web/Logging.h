#pragma once

#include <QLoggingCategory>

// The web view's machinery: refused reads, ended page processes. Off unless
// asked for with QT_LOGGING_RULES="morvellan.web.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
