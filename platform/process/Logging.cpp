/*
 * Defines the logging category with warnings as its lowest level enabled by default.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcProcess, "morvellan.process", QtWarningMsg)
