#pragma once

#include <QLoggingCategory>

// Style packages: which one was taken, why one was refused. Warnings show;
// the rest only when asked for with
// QT_LOGGING_RULES="morvellan.style.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStyle)
