#pragma once

#include <QString>

// Why the shared library at path cannot be loaded whole; empty when it can.
// Read before the library is mapped: one cut short maps all the same and
// ends the program (SIGBUS) when code beyond the end is first run. What is
// not a library, or is one for another machine, the system's loader turns
// down by itself.
QString libraryFault(const QString &path);
