/*
 * Defines the category with debug and info messages off by default.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcWindow, "morvellan.window", QtWarningMsg)
