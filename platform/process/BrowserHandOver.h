#pragma once

class QUrl;

// Hands a web address to the user's browser and returns at once. The
// browser is started with the environment the user started the program
// with: a browser that is a Qt program must not get this program's engine
// settings. Inside a Flatpak or Snap sandbox the desktop portal starts it,
// outside, in the desktop's own environment. Where no browser can be
// started, a warning says so.
void openInBrowser(const QUrl &url);
