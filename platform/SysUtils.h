#pragma once

#include <QString>

// The folder part of a file name: everything before its last separator (the
// root separator for a file in the root); empty for a name without folder.
QString ExtractFileDir(const QString &fileName);
