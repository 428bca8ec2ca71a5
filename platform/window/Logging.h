#pragma once

#include <QLoggingCategory>

// The window on the desktop: placement, states the window system sets.
// Warnings show; the rest only when asked for with
// QT_LOGGING_RULES="morvellan.window.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
