#pragma once

#include <QString>

// Hands a web address to the user's default browser and returns at once.
// The one place where the program opens anything outside itself; the result
// is not looked at. The browser gets the environment the program was
// started with.
void ShellOpenUrl(const QString &address);
