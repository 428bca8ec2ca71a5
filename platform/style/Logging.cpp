/*
 * Defines the style logging category, which shows warnings and above by default.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcStyle, "morvellan.style", QtWarningMsg)
