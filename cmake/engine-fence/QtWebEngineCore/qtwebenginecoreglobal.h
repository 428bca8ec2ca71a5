// Stands before Qt's own header of this name for the window's code (ui/),
// which reaches the web engine only through the TWebBrowser facade: every
// header of the engine includes this one, in whatever spelling it was named.
#error "ui/ reaches the web engine only through the facade TWebBrowser.h"
