#pragma once

#include <QString>

// The folder part of a file name: everything before its last separator.
QString ExtractFileDir(const QString &fileName);
