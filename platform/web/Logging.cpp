/*
 * Holds the category's single definition, with debug and info messages off by default.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcWeb, "morvellan.web", QtWarningMsg)
