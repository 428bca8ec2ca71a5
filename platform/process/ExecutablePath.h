#pragma once

#include <QString>

// Full path of the running executable, symbolic links resolved; empty when
// the system cannot tell it.
QString executablePath();
